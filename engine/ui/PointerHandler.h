#pragma once
// What a component implements to receive taps routed by the event system. The handler is the nearest
// active, enabled one on the tapped raycast target's object or its parents.
#include "engine/core/Math.h"
#include "engine/ui/UiNode.h"

namespace engine::ui {

struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // logical screen pixels
    Vec2 pressPosition;  // where the touch began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // The touch began on this handler's target.
    virtual void onPointerDown(const PointerEvent&) {}
    // The touch that began here moved (wherever it is now).
    virtual void onDrag(const PointerEvent&) {}
    // The touch that began here ended or was cancelled (anywhere).
    virtual void onPointerUp(const PointerEvent&) {}
    // The touch began and ended on this handler's targets: a tap.
    virtual void onPointerClick(const PointerEvent&) {}
    // Another target was tapped while this one had the keyboard focus.
    virtual void onDeselect() {}
};

}  // namespace engine::ui
