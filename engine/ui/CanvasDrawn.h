#pragma once
// Something a canvas draws that is not one of its Graphics (a skeleton figure in the UI): the canvas
// calls it in hierarchy order with the geometry of the object it sits on.
#include "engine/ui/UiNode.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class CanvasDrawn {
public:
    virtual ~CanvasDrawn() = default;
    // Whether it draws this frame (enabled on an active object).
    virtual bool isDrawnInCanvas() const = 0;
    // Draws with `node`'s map from the object's own space (canvas pixels, y up) to the screen.
    virtual void drawInCanvas(Renderer& renderer, const UiNode& node) = 0;
};

}  // namespace engine::ui
