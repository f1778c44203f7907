// Kept apart from WebRequest.cpp so that programs which never ask for a texture do not need the drawing
// layer's Texture code.
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestState.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> WebRequest::texture() const {
    auto& s = *state_;
    const auto& r = s.response;
    if (r.result != WebResult::Success || s.request.kind != detail::WebJobKind::Picture || r.width <= 0)
        return nullptr;
    if (!s.texture) s.texture = std::make_shared<Texture>(r.width, r.height, r.rgba);
    return s.texture;
}

}  // namespace engine
