#pragma once
// PhysicsWorld: the Box2D world of one scene (a Scene extension) and the bookkeeping around it: bodies and
// colliders waiting to be built, transforms pushed to bodies and pulled back, joints that break, and the
// contacts gathered during a step and delivered after it.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContinuousCollision.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Scene;
class GameObject;
class Rigidbody2D;
class Collider2D;
class Joint2D;
class Behaviour;
class Transform;

class PhysicsWorld {
public:
    static constexpr float kStep = 0.02f;  // seconds
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the scene that holds `go` (created on first use); null for objects outside scenes.
    static PhysicsWorld* forObject(const GameObject& go);
    // The world of a scene if it has one.
    static PhysicsWorld* find(const Scene& scene);

    // One step: build what waits, push moved transforms, Box2D step, sweep the fast bodies, pull bodies to
    // transforms, break joints, deliver the contact calls.
    void step();
    // Builds pending colliders and joints and pushes moved transforms (queries call it first).
    void flush();
    // Tears every body, collider and joint out of this world (their components keep their settings).
    void clear();
    // Hands components whose object now lives in another scene over to that scene's world.
    void evacuate();

    b2World& box2d() { return *world_; }
    // A static body at the origin: the other end of joints connected to nothing.
    b2Body* groundBody() { return ground_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    // Steps taken by this world since it was made.
    long stepCount() const { return steps_; }
    // Bodies living in this world now.
    int bodyCount() const { return int(bodies_.size()); }
    // True while Box2D runs a step (nothing may create or destroy then).
    bool isLocked() const { return world_->IsLocked(); }
    // Fast bodies are swept against static and kinematic shapes (bullets against all) after each step so
    // they cannot pass through them. On by default; off only to see what it prevents.
    bool continuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    const ContinuousCollision& continuousCollision() const { return sweep_; }

    // Fixture removal modes: what the contacts that end because of it become.
    enum class EndMode { Normal, Drop, Keep };

private:
    friend struct detail::PhysicsAccess;
    // What the physics components use (through detail::PhysicsAccess).
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);
    void markCollider(Collider2D* c);
    void unmarkCollider(Collider2D* c);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void markJoint(Joint2D* j);
    void unmarkJoint(Joint2D* j);
    void addJoint(Joint2D* j);
    void removeJoint(Joint2D* j);
    uint32_t nextSerial() { return ++serial_; }
    void setEndMode(EndMode m) { endMode_ = m; }
    // Drops every contact pair of a collider without calls (the collider goes away or stops).
    void dropPairs(Collider2D* c);
    // The contact points of a pair for one side, filled on first use in a step. Valid during the call.
    std::span<const ContactPoint2D> contactPoints(uint32_t pair, bool sideA);
    // The sum of a pair's normal impulses this step, computed on first use.
    float impactOf(uint32_t pair);
    // Wakes the dynamic bodies whose fixtures overlap `box` (static shapes moved or rebuilt there).
    void wakeIn(const b2AABB& box);
    // Moves a static body and wakes what touched it and what it lands on.
    void moveStatic(b2Body* body, b2Vec2 position, float angle);

private:
    // The Box2D contacts of a pair touching now, in the order a vector with swap-removal keeps them (the
    // impact sums add them up in that order); the first lives inline, as most pairs have one.
    class ContactList {
    public:
        size_t size() const { return first_ ? 1 + (more_ ? more_->size() : 0) : 0; }
        b2Contact* operator[](size_t i) const { return i == 0 ? first_ : (*more_)[i - 1]; }
        b2Contact* first() const { return first_; }
        void add(b2Contact* c);
        void remove(b2Contact* c);
        void clear();

    private:
        b2Contact* first_ = nullptr;
        std::unique_ptr<std::vector<b2Contact*>> more_;
    };
    // One cache line holds what every step's delivery reads; the rest follows.
    struct alignas(64) Pair {
        Collider2D* a = nullptr;  // the collider with the smaller serial
        Collider2D* b = nullptr;
        ContactList contacts;  // Box2D contacts touching now
        int touching = 0;
        bool trigger = false;
        bool began = false;      // became touching during this step: enter is due
        bool ended = false;      // stopped touching during this step: exit is due
        bool suspended = false;  // lost its contacts to a rebuild; resumes if they come back this step
        bool dead = false;
        bool manual = false;       // a trigger overlap found by our own query (no Box2D contact)
        int32_t impactStamp = -1;  // step whose sum is in `impact`
        int32_t stamp = -1;        // step of `toiImpulse`
        float impact = 0;
        float toiImpulse = 0;   // impulses of sub-step (continuous) solves, which Box2D does not keep
        Vec2 relativeVelocity;  // b relative to a when it began
        uint64_t key = 0;
        long seen = -1;            // manual pairs: the last step that found the overlap
        int32_t pointsStamp = -1;  // step whose points are in pointsA/pointsB
        std::vector<ContactPoint2D> pointsA, pointsB;
    };
    class Listener;
    template <class T>
    static void addIndexed(std::vector<T*>& list, T* item);
    template <class T>
    static void removeIndexed(std::vector<T*>& list, T* item);
    template <class T>
    static void addIndexed(std::vector<T*>& list, std::vector<Transform*>& transforms, T* item);
    template <class T>
    static void removeIndexed(std::vector<T*>& list, std::vector<Transform*>& transforms, T* item);
    template <class T>
    static void markPending(std::vector<T*>& list, T* item);
    template <class T>
    static void unmarkPending(std::vector<T*>& list, T* item);
    // The step count as the pairs' stamps keep it.
    int32_t stepStamp() const { return int32_t(steps_); }
    uint32_t findOrAddPair(Collider2D* a, Collider2D* b, bool trigger, bool& created);
    void freePair(uint32_t index);
    void beginContact(b2Contact* c);
    void endContact(b2Contact* c);
    void postSolve(b2Contact* c, const b2ContactImpulse* imp);
    void jointGone(b2Joint* j);
    void fixtureGone(b2Fixture* f);
    void findKinematicTriggers();
    void push();
    void pull();
    void breakJoints();
    void deliver();
    void deliverSide(Pair& p, uint32_t index, Collider2D& self, Collider2D& other, int kind);
    void compactPairs();

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    ContinuousCollision sweep_;
    bool continuous_ = true;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Transform*> bodyTransforms_;      // bodies_[i]'s transform
    std::vector<Transform*> colliderTransforms_;  // colliders_[i]'s transform
    std::vector<Joint2D*> joints_;
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Joint2D*> pendingJoints_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<uint32_t> order_;  // live pairs in the order they began
    std::unordered_map<uint64_t, uint32_t> pairByKey_;
    std::unordered_map<const b2Contact*, uint32_t> pairByContact_;
    std::vector<Behaviour*> scratch_;
    EndMode endMode_ = EndMode::Normal;
    uint32_t serial_ = 0;
    long steps_ = 0;
    bool delivering_ = false;
    bool pairsDied_ = false;               // since the last compaction
    std::vector<Rigidbody2D*> kinematic_;  // this step's kinematic bodies (scratch)
};

}  // namespace engine
