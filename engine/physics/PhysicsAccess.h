#pragma once
// Internal access to the physics components' bookkeeping (list slots, pending marks, synced versions,
// contact pairs, Box2D handles) for the world and the components that build each other. The one way
// these internals are reached from outside their class; not for game code.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

class b2Fixture;
class b2Joint;

namespace engine::detail {

struct PhysicsAccess {
    // The slot in the world's list of bodies, colliders or joints (-1 when not in it).
    template <class T>
    static int& index(T& item) {
        return item.index_;
    }
    // Set while a collider or joint waits in the world's list for the next flush.
    template <class T>
    static bool& pending(T& item) {
        return item.pending_;
    }
    // The transform version the body or shape last agreed with.
    template <class T>
    static uint64_t& syncedVersion(T& item) {
        return item.syncedVersion_;
    }
    // The body's pose was pulled once since it fell asleep (nothing to pull until it wakes).
    static bool& asleepPulled(Rigidbody2D& rb) { return rb.asleepPulled_; }
    static const std::vector<Collider2D*>& colliders(const Rigidbody2D& rb) { return rb.colliders_; }
    static std::vector<uint32_t>& pairs(Collider2D& c) { return c.pairs_; }
    static std::vector<b2Fixture*>& fixtures(Collider2D& c) { return c.fixtures_; }
    static Rigidbody2D* rigidbody(const Collider2D& c) { return c.rigidbody_; }
    // Where the collider keeps its body pointers (fetched ahead of a delivery).
    static const void* bodySlot(const Collider2D& c) { return &c.body_; }
    static const void* rigidbodySlot(const Collider2D& c) { return &c.rigidbody_; }
    static void markPending(Collider2D& c, bool keepPairs) { c.markPending(keepPairs); }
    static b2Joint*& joint(Joint2D& j) { return j.joint_; }
    static bool broken(const Joint2D& j) { return j.broken_; }
    static float breakForce(const Joint2D& j) { return j.breakForce_; }
    static float breakTorque(const Joint2D& j) { return j.breakTorque_; }

    // The components' own bookkeeping, for the world and for each other.
    static b2Body* box2dBody(const Rigidbody2D& rb) { return rb.box2dBody(); }
    static b2Body* box2dBody(const Collider2D& c) { return c.box2dBody(); }
    static b2Joint* box2dJoint(const Joint2D& j) { return j.box2dJoint(); }
    static PhysicsWorld* world(const Rigidbody2D& rb) { return rb.world(); }
    static void attach(Rigidbody2D& rb, Collider2D* c) { rb.attach(c); }
    static void detach(Rigidbody2D& rb, Collider2D* c) { rb.detach(c); }
    static void applyMass(Rigidbody2D& rb) { rb.applyMass(); }
    static void forget(Rigidbody2D& rb) { rb.forget(); }
    static void forget(Collider2D& c) { c.forget(); }
    static void forget(Joint2D& j) { j.forget(); }
    static ContactReceivers& receivers(Rigidbody2D& rb) { return rb.receivers(); }
    static ContactReceivers& receivers(Collider2D& c) { return c.receivers(); }
    static uint32_t serial(const Collider2D& c) { return c.serial(); }
    static void build(Collider2D& c) { c.build(); }
    static bool build(Joint2D& j) { return j.build(); }
    static void teardown(Collider2D& c, int endMode) { c.teardown(endMode); }
    static void teardown(Joint2D& j) { j.teardown(); }
    static void syncTransform(Collider2D& c) { c.syncTransform(); }
    static void markSynced(Collider2D& c) { c.markSynced(); }
    static void breakNow(Joint2D& j) { j.breakNow(); }

    // The world's lists and contact pairs, for the components.
    static void addBody(PhysicsWorld& w, Rigidbody2D* rb) { w.addBody(rb); }
    static void removeBody(PhysicsWorld& w, Rigidbody2D* rb) { w.removeBody(rb); }
    static void markCollider(PhysicsWorld& w, Collider2D* c) { w.markCollider(c); }
    static void unmarkCollider(PhysicsWorld& w, Collider2D* c) { w.unmarkCollider(c); }
    static void addCollider(PhysicsWorld& w, Collider2D* c) { w.addCollider(c); }
    static void removeCollider(PhysicsWorld& w, Collider2D* c) { w.removeCollider(c); }
    static void markJoint(PhysicsWorld& w, Joint2D* j) { w.markJoint(j); }
    static void unmarkJoint(PhysicsWorld& w, Joint2D* j) { w.unmarkJoint(j); }
    static void addJoint(PhysicsWorld& w, Joint2D* j) { w.addJoint(j); }
    static void removeJoint(PhysicsWorld& w, Joint2D* j) { w.removeJoint(j); }
    static uint32_t nextSerial(PhysicsWorld& w) { return w.nextSerial(); }
    static void setEndMode(PhysicsWorld& w, PhysicsWorld::EndMode m) { w.setEndMode(m); }
    static void dropPairs(PhysicsWorld& w, Collider2D* c) { w.dropPairs(c); }
    static std::span<const ContactPoint2D> contactPoints(PhysicsWorld& w, uint32_t pair, bool sideA) {
        return w.contactPoints(pair, sideA);
    }
    static float impactOf(PhysicsWorld& w, uint32_t pair) { return w.impactOf(pair); }
    static void wakeIn(PhysicsWorld& w, const b2AABB& box) { w.wakeIn(box); }
    static void moveStatic(PhysicsWorld& w, b2Body* body, b2Vec2 position, float angle) {
        w.moveStatic(body, position, angle);
    }
};

}  // namespace engine::detail
