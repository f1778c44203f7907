#pragma once
// The exit zone: counts each living sheep that enters its trigger area ("PassSheep") and removes whatever
// enters it, except water and dead sheep. Balloons that fall in die first.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class AutoDestroyZone : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<AutoDestroyZone>&) {}
};

}  // namespace game
