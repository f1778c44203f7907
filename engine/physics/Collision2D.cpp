/*
 * Answers a contact call's questions by passing them on: bodies come from the two colliders,
 * impulses and points from the world by pair.
 */
#include "engine/physics/Collision2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

GameObject& Collision2D::gameObject() const {
    Rigidbody2D* rb = other_->attachedRigidbody();
    return rb ? rb->gameObject() : other_->gameObject();
}

Transform& Collision2D::transform() const { return gameObject().transform(); }

Rigidbody2D* Collision2D::rigidbody() const { return other_->attachedRigidbody(); }

// "Other" is seen from the touching collider, so this is the listener's own body.
Rigidbody2D* Collision2D::otherRigidbody() const { return self_->attachedRigidbody(); }

float Collision2D::impactForce() const { return world_->impactOf(pair_); }

std::span<const ContactPoint2D> Collision2D::contacts() const { return world_->contactPoints(pair_, sideA_); }

}  // namespace engine
