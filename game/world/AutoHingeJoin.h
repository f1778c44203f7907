#pragma once
// A hinge that latches onto the first body that stays in its trigger area, once, and never lets go by
// itself.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Joint2D.h"

namespace game {

class AutoHingeJoin : public engine::Behaviour {
public:
    engine::Ref<engine::HingeJoint2D> hj2d;  // the joint to attach

    bool isAttached() const { return isConnected; }

    void onTriggerStay(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<AutoHingeJoin>& t) { t.field("hj2d", &AutoHingeJoin::hj2d); }

private:
    bool isConnected = false;
};

}  // namespace game
