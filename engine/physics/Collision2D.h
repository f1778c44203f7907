#pragma once
// What a contact call hears about the contact. Valid only during the call.
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;
class PhysicsWorld;

class Collision2D {
public:
    Collision2D(Collider2D& other, Collider2D& self, PhysicsWorld& world, uint32_t pair, bool sideA,
                Vec2 relativeVelocity)
        : other_(&other),
          self_(&self),
          world_(&world),
          pair_(pair),
          sideA_(sideA),
          relativeVelocity_(relativeVelocity) {}

    // The other side's object: the object of its rigid body, or the other collider's own object when that
    // collider belongs to no body.
    GameObject& gameObject() const;
    Transform& transform() const;
    // The other collider that touched (it may sit on a child of the other body's object).
    Collider2D& collider() const { return *other_; }
    // This side's collider.
    Collider2D& otherCollider() const { return *self_; }
    // The other side's body, or null when the other collider is static.
    Rigidbody2D* rigidbody() const;
    // This side's body, or null.
    Rigidbody2D* otherRigidbody() const;
    // The contact points of this step with their impulses (may be empty for a resting contact whose
    // bodies were not solved this step).
    std::span<const ContactPoint2D> contacts() const;
    int contactCount() const { return int(contacts().size()); }
    // Sum of the normal impulses of every contact point (N·s): how hard the two hit this step.
    float impactForce() const;
    // Velocity of the other side relative to this one (units per second), taken when the contact began
    // (enter) or after the step (stay, exit).
    Vec2 relativeVelocity() const { return relativeVelocity_; }

private:
    Collider2D* other_;
    Collider2D* self_;
    PhysicsWorld* world_;
    uint32_t pair_;
    bool sideA_;
    Vec2 relativeVelocity_;
};

}  // namespace engine
