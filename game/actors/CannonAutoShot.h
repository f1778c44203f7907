#pragma once
// An automatic cannon: fires volleys of bombs or balls on a timer (every `shotTimeDelay` s of level time,
// or every 2 to 4 s when that is negative) until a hit of impact 1 breaks it for good.
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "game/actors/CannonBarrel.h"

namespace engine {
class Collision2D;
}

namespace game {

class CannonAutoShot : public CannonBarrel {
public:
    int bulletPerShot = 1;              // projectiles per volley
    float delayOfBulletPerShot = 1;     // pause after each projectile of a volley (s)
    engine::Ref<engine::Sprite> crash;  // the broken look
    int shotTimeDelay = 4;              // seconds between volleys; negative: 2 to 4 s; 1: at once, no loading
    float loadtime = 0.5f;              // loading before a volley (s)

    // Breaks the cannon: no volley ever again.
    void setKilled();
    bool isBroken() const { return isKill; }
    // Level second of the next volley.
    int nextVolley() const { return time; }
    void hitBy(float impact);

    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<CannonAutoShot>& t) {
        t.base<CannonBarrel>()
            .field("bulletPerShot", &CannonAutoShot::bulletPerShot)
            .field("delayOfBulletPerShot", &CannonAutoShot::delayOfBulletPerShot)
            .field("crash", &CannonAutoShot::crash)
            .field("shotTimeDelay", &CannonAutoShot::shotTimeDelay)
            .field("loadtime", &CannonAutoShot::loadtime);
        t.method("setKilled", &CannonAutoShot::setKilled);
    }

    static constexpr float kBreakingImpact = 1;
    static constexpr float kForce = 550;

private:
    engine::Routine volley();
    void shootOne();

    bool isKill = false;
    int time = 1;
    engine::RoutineId volley_ = 0;
};

}  // namespace game
