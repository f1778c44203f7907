#pragma once
// Collider2D: a shape on an object. It joins the nearest Rigidbody2D on its object or an ancestor, else it
// is static. It follows the object's lossy scale and is rebuilt when the scale or its place under the
// body changes. Disabled (or on an inactive object) it has no shape and hears nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/ContactReceivers.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The geometry a collider type gives, in the collider's local space (offset applied).
struct ColliderGeometry {
    std::vector<std::vector<Vec2>> polygons;  // convex, at most 8 points each
    // Axis-aligned in the collider's space: built as Box2D builds a box where the shape stays a rectangle.
    struct Box {
        Vec2 center;
        Vec2 half;
    };
    std::vector<Box> boxes;
    struct Circle {
        Vec2 center;
        float radius;
    };
    std::vector<Circle> circles;
    std::vector<Vec2> chain;  // an open polyline (edges)
};

class Collider2D : public Behaviour {
public:
    static void describe(TypeInfo<Collider2D>& t);
    ~Collider2D() override;

    // A trigger reports overlaps (onTrigger…) instead of colliding.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    // Shift of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    // Friction coefficient (default 0.4) and bounciness (restitution, default 0).
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    // Colliders that share the same negative group never touch each other (ropes use it).
    int collisionGroup() const { return group_; }
    void setCollisionGroup(int g);

    // The body this collider is a shape of, or null when it is static. Valid during the current call.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the shape.
    bool overlapPoint(Vec2 worldPoint);
    // The world box around the shape (empty when it has none).
    Rect bounds();
    // Whether the shape exists in the world now (enabled, on an active object, with valid geometry).
    bool hasShape() const { return !fixtures_.empty(); }

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    // What the world and the other physics components use (through detail::PhysicsAccess).
    virtual void buildGeometry(ColliderGeometry& out) const = 0;
    uint32_t serial() const { return serial_; }
    b2Body* box2dBody() const { return body_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    // (Re)builds the shape in the world now; called by the world for pending colliders.
    void build();
    // Removes the shape. `mode` says what its touching contacts become.
    void teardown(int endMode);
    void forget();
    ContactReceivers& receivers() { return receivers_; }
    // Checks the transform against the shape after something moved; rebuilds when needed.
    void syncTransform();
    void markSynced();

protected:
    // Subclass setters call it: the shape is rebuilt before the next step or query.
    void shapeChanged();

private:
    friend struct detail::PhysicsAccess;
    void markPending(bool keepPairs);
    bool computeRelative(float m[6]) const;

    bool trigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    int group_ = 0;

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;     // the body the fixtures are on
    b2Body* ownBody_ = nullptr;  // a static body of its own when no Rigidbody2D takes it
    std::vector<b2Fixture*> fixtures_;
    std::vector<uint32_t> pairs_;  // contact pairs it is in
    float relative_[6] = {1, 0, 0, 1, 0, 0};
    uint64_t syncedVersion_ = ~0ull;
    uint32_t serial_ = 0;
    bool pending_ = false;
    bool pendingKeepPairs_ = true;
    bool registered_ = false;
    int index_ = -1;
    ContactReceivers receivers_;
};

}  // namespace engine
