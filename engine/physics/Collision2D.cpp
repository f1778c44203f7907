/*
 * Looks up bodies, objects, contact points and impulses on request through the two colliders and
 * the world, so nothing but the pair and its side needs storing.
 */
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsAccess.h"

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

// The names cross over: "other" here means the receiver's own side, as with otherCollider(), while
// rigidbody() is the opposite one.
Rigidbody2D* Collision2D::otherRigidbody() const { return self_->attachedRigidbody(); }

float Collision2D::impactForce() const { return detail::PhysicsAccess::impactOf(*world_, pair_); }

std::span<const ContactPoint2D> Collision2D::contacts() const {
    return detail::PhysicsAccess::contactPoints(*world_, pair_, sideA_);
}

}  // namespace engine
