/*
 * Draws a texture over the element's whole rectangle. Drawing reads a plain reference; a texture
 * given as a shared pointer is also held by an owner beside it.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::setTexture(Texture* texture) {
    // Lets go of any earlier shared texture, since the new one is owned elsewhere.
    owned_.reset();
    texture_ = Ref<Texture>(texture);
}

void RawImage::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = Ref<Texture>(texture.get());
    owned_ = std::move(texture);
}

void RawImage::drawGraphic(Renderer& renderer, const UiNode& node) {
    Texture* t = texture_.get();
    if (!t) return;
    drawQuad(renderer, node, node.rect, t, uvRect, drawColor());
}

void RawImage::copyFrom(const Component& source, Remap&) {
    if (auto* src = dynamic_cast<const RawImage*>(&source)) owned_ = src->owned_;
}

void RawImage::describe(TypeInfo<RawImage>& t) {
    t.base<Graphic>().field("texture", &RawImage::texture_).field("uvRect", &RawImage::uvRect);
}

}  // namespace engine::ui
