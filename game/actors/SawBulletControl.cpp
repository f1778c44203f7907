/*
 * Reads isLeft once in start() to pick a template, then copies position and scale to the new saw,
 * which has no parent and so outlives the spawner.
 */
#include "game/actors/SawBulletControl.h"

#include "engine/object/Instantiate.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
constexpr float kSawPush = 50.5f;  // sideways force of the throw, for one physics step
}

void SawBulletControl::setLeft(bool left) {
    if (!hasStarted()) isLeft = left;
}

void SawBulletControl::start() {
    const engine::Ref<engine::GameObject>& prefab = isLeft ? sawLeft : sawRight;
    engine::Vec3 at = transform().position();
    // Without a template for the chosen side nothing is thrown, but the spawner still goes.
    if (prefab) {
        engine::GameObject& saw = engine::instantiate(*prefab, at, engine::Vec3{}, nullptr);
        saw.transform().setLocalScale(transform().localScale());
        if (auto* body = saw.getComponent<engine::Rigidbody2D>())
            body->addForce({at.x + (isLeft ? kSawPush : -kSawPush), at.y});
    }
    engine::destroy(gameObject());
}

}  // namespace game
