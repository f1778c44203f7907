/*
 * Lines up children along one axis in two passes over the active ones: the first sums sizes and
 * gaps to find the start, the second steps along and sets each position half an extent further on.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::describe(TypeInfo<LayoutGroup>& t) {
    t.field("vertical", &LayoutGroup::vertical)
        .field("spacing", &LayoutGroup::spacing)
        .field("fromStart", &LayoutGroup::fromStart);
    t.method("arrange", &LayoutGroup::arrange);
}

void LayoutGroup::arrange() {
    Transform& self = transform();
    const int n = self.childCount();
    float total = 0;
    int shown = 0;
    // A child without a RectTransform has no extent but still takes up a gap.
    auto extent = [&](Transform& child) {
        auto* rt = child.gameObject().getComponent<RectTransform>();
        Vec2 size = rt ? rt->size() : Vec2{0, 0};
        return vertical ? size.y : size.x;
    };
    for (int i = 0; i < n; ++i) {
        Transform& child = *self.child(i);
        if (!child.gameObject().activeSelf()) continue;
        total += extent(child);
        ++shown;
    }
    if (shown == 0) return;
    total += spacing * float(shown - 1);
    // Three children of 100 with spacing 10 total 320, so the row starts at -160 and the positions
    // are -110, 0 and 110.
    float start = -total / 2;
    if (fromStart) {
        auto* own = gameObject().getComponent<RectTransform>();
        Rect r = own ? own->rect() : Rect{};
        // A column is measured downwards while y points up, so the top edge is negated here and
        // the sign turned back when y is set.
        start = vertical ? -(r.y + r.height) : r.x;
    }
    float at = start;
    for (int i = 0; i < n; ++i) {
        Transform& child = *self.child(i);
        if (!child.gameObject().activeSelf()) continue;
        float e = extent(child);
        Vec3 p = child.localPosition();
        if (vertical) p.y = -(at + e / 2);
        else p.x = at + e / 2;
        child.setLocalPosition(p);
        at += e + spacing;
    }
}

}  // namespace engine::ui
