#pragma once
// LayoutGroup: places the active children of its object in a row (left to right) or a column (top to
// bottom), each child's own size apart plus `spacing`, centred on the group's pivot or, with `fromStart`,
// starting at the group's left or top edge. It sets each child's anchored position every frame before
// drawing, so children added by code (list entries) line up the frame they appear.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine::ui {

class LayoutGroup final : public Behaviour {
public:
    bool vertical = false;   // a column instead of a row
    float spacing = 0;       // canvas pixels between two children
    bool fromStart = false;  // start at the left / top edge instead of centring

    // Places the children now.
    void arrange();
    void lateUpdate() override { arrange(); }
    void start() override { arrange(); }
    static void describe(TypeInfo<LayoutGroup>& t);
};

}  // namespace engine::ui
