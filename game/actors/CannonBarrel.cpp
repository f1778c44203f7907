/*
 * Creates a projectile at the muzzle, scales it from the size saved in start, and pushes it along
 * the line from the cannon to the muzzle.
 */
#include "game/actors/CannonBarrel.h"

#include <cmath>

#include "engine/object/Instantiate.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Bomb.h"
#include "game/actors/DestroyOutCamera.h"

namespace game {

namespace {
constexpr float kHeightCap = 3.5f;
}

void CannonBarrel::start() {
    if (bullet) defaultScale = bullet->transform().localScale();
}

engine::GameObject* CannonBarrel::fireProjectile(float force, bool capHeight) {
    if (!bullet || !bulletPos) return nullptr;
    engine::Vec3 muzzle = bulletPos->position();
    engine::GameObject& shot = engine::instantiate(*bullet, muzzle, engine::Vec3{}, nullptr);
    if (capHeight)
        if (auto* guard = shot.getComponent<DestroyOutCamera>()) guard->y_max = kHeightCap;
    shot.transform().setLocalScale(defaultScale * size);
    // Set before the bomb's first frame, when it lights its fuse with this delay.
    if (auto* bomb = shot.getComponent<Bomb>()) bomb->setDelayExplosion(kBombFuse);
    engine::Vec3 from = transform().position();
    engine::Vec2 dir{muzzle.x - from.x, muzzle.y - from.y};
    // Dividing by the length keeps the push equal to `force`: an offset of (3, 4) with force 500
    // gives (300, 400). A zero length has no direction, so no push.
    float len = std::hypot(dir.x, dir.y);
    if (len > 0)
        if (auto* body = shot.getComponent<engine::Rigidbody2D>())
            body->addForce({dir.x / len * force, dir.y / len * force});
    return &shot;
}

}  // namespace game
