#pragma once
// Spreads its object's slicing settings to the direct children that have none of their own.
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class Slicer2DManager : public engine::Behaviour {
public:
    void start() override;
    static void describe(engine::TypeInfo<Slicer2DManager>&) {}

private:
    engine::Ref<engine::kits::Sliceable2D> slice2D;  // the slicing component on this object
};

}  // namespace game
