/*
 * Both pushes end in one addExplosionForce call with the shared kForce; pushFromOrigin only finds
 * the body and passes {0, 0}, doing nothing without one.
 */
#include "game/actors/ExplosionPush.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void ExplosionPush::push(engine::Rigidbody2D& body, engine::Vec2 from, float radius) {
    engine::Physics2D::addExplosionForce(body, kForce, from, radius);
}

void ExplosionPush::pushFromOrigin(engine::GameObject& self, float radius) {
    if (auto* body = self.getComponent<engine::Rigidbody2D>()) push(*body, {0, 0}, radius);
}

}  // namespace game
