#pragma once
// Screen capture: the last drawn frame in logical pixels (720×1280). Call it from an end-of-frame routine
// (co_await engine::endOfFrame()) to read the frame just drawn.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Screen {
public:
    static int width();
    static int height();
    // Copies `rect` (logical pixels, clamped to the view) of the last drawn frame into `into`, resized to
    // it. False (and `into` left empty) when nothing has been drawn or drawing is off.
    static bool readPixels(const Rect& rect, Texture& into);
    // Same, into a new texture; null on failure.
    static std::unique_ptr<Texture> readPixels(const Rect& rect);
};

}  // namespace engine
