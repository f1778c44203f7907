#pragma once
// Internal access to the physics components' bookkeeping (list slots, pending marks, synced versions,
// contact pairs, Box2D handles) for the world and the components that build each other. The one way
// these internals are reached from outside their class; not for game code.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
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
    static void markPending(Collider2D& c, bool keepPairs) { c.markPending(keepPairs); }
    static b2Joint*& joint(Joint2D& j) { return j.joint_; }
    static bool broken(const Joint2D& j) { return j.broken_; }
    static float breakForce(const Joint2D& j) { return j.breakForce_; }
    static float breakTorque(const Joint2D& j) { return j.breakTorque_; }
};

}  // namespace engine::detail
