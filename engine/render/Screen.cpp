/*
 * Copies a part of the last drawn frame into a texture and tracks whether a capture is pending.
 * prepareCapture raises the flag, isCaptureFrame reports it, and readPixels lowers it even when
 * the read fails.
 */
#include "engine/render/Screen.h"

#include "engine/object/Engine.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Texture.h"

namespace engine {

int Screen::width() { return Renderer::kLogicalWidth; }
int Screen::height() { return Renderer::kLogicalHeight; }

namespace {
struct CaptureState {
    bool pending = false;
};
}  // namespace

void Screen::prepareCapture() {
    if (Engine::exists()) Engine::currentModuleState<CaptureState>().pending = true;
}

bool Screen::isCaptureFrame() {
    return Engine::exists() && Engine::currentModuleState<CaptureState>().pending;
}

bool Screen::readPixels(const Rect& rect, Texture& into) {
    if (Engine::exists()) Engine::currentModuleState<CaptureState>().pending = false;
    RenderSubsystem* rs = RenderSubsystem::instance();
    if (!rs || !rs->renderer() || rs->framesDrawn() == 0) {
        Log::warning("render: screen capture asked before any frame was drawn");
        into.setPixels(0, 0, {});
        return false;
    }
    // x 10.7 with width 20.4 becomes 10 and 20: the origin rounds down, the size to the nearest.
    SDL_Rect r{int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::lround(rect.width)),
               int(std::lround(rect.height))};
    std::vector<uint8_t> rgba;
    SDL_Rect view{0, 0, width(), height()};
    SDL_Rect clipped;
    if (r.w <= 0 || r.h <= 0 || !SDL_IntersectRect(&r, &view, &clipped) ||
        !rs->renderer()->readCanvas(clipped, rgba)) {
        into.setPixels(0, 0, {});
        return false;
    }
    // Sized by the clipped part, not by rect: x 700 and width 50 leave 20 columns.
    into.setPixels(clipped.w, clipped.h, std::move(rgba));
    return true;
}

std::unique_ptr<Texture> Screen::readPixels(const Rect& rect) {
    auto t = std::make_unique<Texture>();
    // The empty texture is dropped, so callers get null instead of a 0×0 picture.
    if (!readPixels(rect, *t)) return nullptr;
    return t;
}

}  // namespace engine
