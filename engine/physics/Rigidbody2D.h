#pragma once
// Rigidbody2D: puts its object under physics. Colliders on the object and on descendants (down to the next
// body) become its shapes. Settable any time; while the object is inactive the settings are kept and
// apply when it becomes active.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/ContactReceivers.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

class Rigidbody2D final : public Component {
public:
    static void describe(TypeInfo<Rigidbody2D>& t);
    ~Rigidbody2D() override;

    // Dynamic (moved by forces), Kinematic (moved by its velocity or its transform), Static.
    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    bool isDynamic() const { return type_ == RigidbodyType2D::Dynamic; }
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // Kilograms (> 0); the rotational inertia follows from the shapes.
    float mass() const { return mass_; }
    void setMass(float kg);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    // Linear and angular damping (1/s).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // Units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Continuous collision against other dynamic bodies (fast thrown things).
    bool isBullet() const { return bullet_; }
    void setBullet(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    // Force: acts during the next step (Δv = F·0.02/m); Impulse: at once. Ignored without a live body
    // or on a non-dynamic one.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // N·m (Force) or N·m·s (Impulse), counter-clockwise positive.
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's pose as physics sees it (the transform's between steps).
    Vec2 position() const;
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;
    bool isAwake() const;
    void wakeUp();
    void sleep();
    // True while the object is active in a scene and the body exists.
    bool isSimulated() const { return body_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    // What the world and the other physics components use (through detail::PhysicsAccess).
    b2Body* box2dBody() const { return body_; }
    PhysicsWorld* world() const { return world_; }
    void attach(Collider2D* c);
    void detach(Collider2D* c);
    // Re-computes the body's mass data from its shapes and the set mass.
    void applyMass();
    // Forgets the Box2D body without destroying it (the world goes away).
    void forget();
    ContactReceivers& receivers() { return receivers_; }

private:
    friend struct detail::PhysicsAccess;
    void createBody();
    void destroyBody();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    bool bullet_ = false;
    bool freezeRotation_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t syncedVersion_ = ~0ull;
    bool asleepPulled_ = false;
    int index_ = -1;  // in the world's body list
    ContactReceivers receivers_;
};

}  // namespace engine
