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
    // Call before waiting for the frame to capture: that frame leaves out the platform's overlays (ad
    // banners, service screens), which a phone draws outside the game's own picture. readPixels ends it.
    static void prepareCapture();
    // True while the frame being drawn is one to capture.
    static bool isCaptureFrame();
};

}  // namespace engine
