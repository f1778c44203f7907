#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. Units are canvas pixels, y up.
//
// The one rule: the object's Transform local position (x, y) IS the anchored position — the offset of the
// element's pivot from its anchor reference point — so tweens and code that move the local position move
// the element. The local rotation (z) turns and the local scale scales the element around its pivot; the
// scale also applies to its children. The size is (anchorMax - anchorMin) × parent size + sizeDelta.
// An object under a canvas without a RectTransform fills its parent's rectangle, offset by its local
// position.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine::ui {

class RectTransform final : public Component {
public:
    // Anchors as fractions of the parent's rectangle ((0,0) bottom-left, (1,1) top-right).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point the element is placed by, turned around and scaled around, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span, in canvas pixels.
    Vec2 sizeDelta{100, 100};

    // The Transform's local position (x, y).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The element's size for the current parent rectangle.
    Vec2 size() const;
    // The element's rectangle in its own space (bottom-left corner relative to the pivot), canvas pixels.
    Rect rect() const;
    // The rectangle on screen (axis-aligned bounds, logical pixels); empty when not under a canvas.
    Rect screenRect() const;
    // Extra visual scale for press feedback (not a setting; 1 = none). Multiplies the local scale.
    Vec2 feedbackScale{1, 1};

    // The rectangle of `parentRect`'s child laid out by this transform (pivot-relative, own space), and the
    // position of its pivot in the parent's space.
    void layout(const Rect& parentRect, Rect& ownRect, Vec2& pivotInParent) const;

    static void describe(TypeInfo<RectTransform>& t);
};

}  // namespace engine::ui
