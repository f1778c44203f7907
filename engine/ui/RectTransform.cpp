/*
 * Works out an element's rectangle from its anchors, pivot and size delta. The arithmetic for one
 * level is in layout, while rect and screenRect ask the canvas for the element's node and fall
 * back differently when there is none.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 l = transform().localPosition();
    // Only x and y belong to the anchored position, so z is carried over.
    transform().setLocalPosition({p.x, p.y, l.z});
}

// In a 400 by 200 parent at the origin, anchors (0,0) to (1,0), pivot (0.5,0) and sizeDelta
// (-20,50) give a size of 380 by 50, an own x of -190 and a pivot at (200,0) plus the anchored
// position.
void RectTransform::layout(const Rect& parentRect, Rect& ownRect, Vec2& pivotInParent) const {
    Vec2 pmin{parentRect.x, parentRect.y};
    Vec2 psize{parentRect.width, parentRect.height};
    Vec2 amin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
    Vec2 amax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
    Vec2 sz{amax.x - amin.x + sizeDelta.x, amax.y - amin.y + sizeDelta.y};
    // With stretched anchors the rectangle keeps its edges at the anchors whatever the pivot.
    Vec2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    pivotInParent = ref + anchoredPosition();
    ownRect = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    UiNode n;
    if (Canvas::nodeOf(gameObject(), n)) return n.rect;
    // Not under a canvas: the size from the deltas alone.
    Rect own;
    Vec2 p;
    layout(Rect{}, own, p);
    return own;
}

Rect RectTransform::screenRect() const {
    UiNode n;
    if (!Canvas::nodeOf(gameObject(), n)) return {};
    return n.screenBounds();
}

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

}  // namespace engine::ui
