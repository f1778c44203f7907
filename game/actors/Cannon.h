#pragma once
// A cannon that fires once: a hit of impact 2, or a burning stone, starts its fire; 2 s later it shoots
// one bomb (fuse 0.3 s) out of its muzzle.
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "game/actors/CannonBarrel.h"

namespace engine {
class Collision2D;
}

namespace game {

class Cannon : public CannonBarrel {
public:
    bool hasFired() const { return isKill; }
    // The contact rule: the other body's object and the impact force (N·s).
    void hitBy(const engine::GameObject& other, float impact);

    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<Cannon>& t) { t.base<CannonBarrel>(); }

    static constexpr float kFiringImpact = 2;
    static constexpr float kForce = 500;
    static constexpr float kLoadSeconds = 2;

private:
    engine::Routine shoot();

    bool isKill = false;
};

}  // namespace game
