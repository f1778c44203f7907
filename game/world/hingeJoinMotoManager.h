#pragma once
// Stops a hinge's motor when its object reaches the ground.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Joint2D.h"

namespace game {

class hingeJoinMotoManager : public engine::Behaviour {
public:
    engine::Ref<engine::HingeJoint2D> hj;  // the joint whose motor stops

    void touched(const engine::GameObject& other);

    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<hingeJoinMotoManager>& t) {
        t.field("hj", &hingeJoinMotoManager::hj);
    }
};

}  // namespace game
