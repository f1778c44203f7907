#pragma once
// What both cannons share: the projectile template with its muzzle, size and muzzle fire, the template's
// scale taken on the first frame, and the firing of one projectile.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class CannonBarrel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bullet;    // the projectile (a bomb with a body, or a ball)
    engine::Ref<engine::Transform> bulletPos;  // the muzzle
    float size = 1;                            // scale factor of the projectile
    engine::Ref<engine::ParticleSystem> fire;  // muzzle fire; may be unset

    // Fuse of the bombs a cannon fires (s).
    static constexpr float kBombFuse = 0.3f;

    void start() override;

    static void describe(engine::TypeInfo<CannonBarrel>& t) {
        t.field("bullet", &CannonBarrel::bullet)
            .field("bulletPos", &CannonBarrel::bulletPos)
            .field("size", &CannonBarrel::size)
            .field("fire", &CannonBarrel::fire);
    }

protected:
    // Fires one projectile from the muzzle, pushed away from the cannon with `force` (one physics step).
    // `capHeight`: the projectile is removed once it climbs above y 3.5.
    engine::GameObject* fireProjectile(float force, bool capHeight);
    void playFire() {
        if (fire) fire->play();
    }
    void stopFire() {
        if (fire) fire->stop();
    }

    engine::Vec3 defaultScale{1, 1, 1};
};

}  // namespace game
