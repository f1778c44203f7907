#pragma once
// A wheeled cart: pushes its body sideways every frame and, when it bumps into something that is neither
// ground nor rope, turns back 0.1 s later together with its partner wheel. A breaking block disables it.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Routine.h"

namespace game {

class MoveWheel : public engine::Behaviour {
public:
    float speed = 0.5f;                 // sideways push per frame; its sign is the direction
    bool moveToLeft = true;             // negate speed at start
    bool smartRunning = true;           // turn back on bumping into something
    engine::Ref<MoveWheel> wheelOther;  // turns back together with this one

    bool isTurnPending() const { return isVacham; }
    // The bump rule for a contact with `other`.
    void bumpedInto(const engine::GameObject& other);

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<MoveWheel>& t) {
        t.field("speed", &MoveWheel::speed)
            .field("moveToLeft", &MoveWheel::moveToLeft)
            .field("smartRunning", &MoveWheel::smartRunning)
            .field("wheelOther", &MoveWheel::wheelOther);
    }

private:
    engine::Routine turnBack();

    engine::Ref<engine::Rigidbody2D> body;
    bool isVacham = false;
};

}  // namespace game
