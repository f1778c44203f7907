#pragma once
// The push every blast gives (bombs and rockets): a body at distance d from the blast point gets one force
// away from it of 1000 × (1 − d / R) when d < R, nothing otherwise.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

class ExplosionPush {
public:
    // The strength of every blast (force units, applied for one physics step).
    static constexpr float kForce = 1000;

    // Pushes `body` away from `from` with falloff radius `radius` (world units).
    static void push(engine::Rigidbody2D& body, engine::Vec2 from, float radius);
    // Pushes the blasting object's own body (if it has one) away from the world origin: the kick a bomb
    // or rocket gives itself when it goes off.
    static void pushFromOrigin(engine::GameObject& self, float radius);
};

}  // namespace game
