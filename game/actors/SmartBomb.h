#pragma once
// A bomb that flies straight at the object named "hero" at 1 unit per second and marks where it will
// land. An arrow or a heavy hammer knocks it out of its flight, but only once its first contact is 0.4 s
// old.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

class SmartBomb : public engine::Behaviour {
public:
    engine::Ref<engine::TweenAnimation> tweenRotate;  // designer-made spin; may be unset
    engine::Ref<engine::GameObject> targetMovePreb;   // marker put at the flight's end point

    // Stops the flight and the spin and removes the marker.
    void killMove();
    bool isFlying() const { return tweenMove.isActive(); }
    bool IsActiveCollision() const { return isActiveCollision; }

    void start() override;
    void onDestroy() override { killMove(); }
    void onCollisionEnter(const engine::Collision2D& collision) override;
    // The contact rule with its inputs: the other body's object and the collider that touched.
    void hitBy(engine::GameObject& other, const engine::GameObject& colliderObject);

    static void describe(engine::TypeInfo<SmartBomb>& t) {
        t.field("tweenRotate", &SmartBomb::tweenRotate).field("targetMovePreb", &SmartBomb::targetMovePreb);
        t.method("killMove", &SmartBomb::killMove);
    }

private:
    engine::Routine armContacts();

    bool isActiveCollision = false;
    engine::TweenHandle tweenMove;
    engine::Ref<engine::GameObject> targetMove;
};

}  // namespace game
