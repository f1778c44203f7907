#pragma once
// Joint2D: ties the Rigidbody2D on its own object to a connected body, or to a point of the world when it
// has none. A joint whose reaction force reaches breakForce (or torque breakTorque) after a step breaks:
// it is removed. A joint waits (does nothing) while either body is missing.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
class b2World;
struct b2Vec2;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Joint2D : public Behaviour {
public:
    static void describe(TypeInfo<Joint2D>& t);
    ~Joint2D() override;

    // The body on this joint's object (null when there is none).
    Rigidbody2D* attachedRigidbody() const;
    // The other body; null: the world. Setting it re-connects the joint.
    Rigidbody2D* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    // Whether the two connected bodies still collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // Newtons and N·m; infinite by default; 0 breaks the joint after the next step.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float f) { breakForce_ = f; }
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float t) { breakTorque_ = t; }
    // Anchor in this object's local space; connected anchor in the connected object's local space (world
    // space without a connected body). With autoConfigureConnectedAnchor the connected anchor is set from
    // the anchor when the joint connects, so the bodies stay where they are.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);

    // The force and torque the joint applied in the last step (N, N·m).
    Vec2 reactionForce() const;
    float reactionTorque() const;
    // Whether the joint acts now (enabled, both bodies present, not broken).
    bool isConnected() const { return joint_ != nullptr; }
    bool isBroken() const { return broken_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformParentChanged() override;

private:
    // What the world and the other physics components use (through detail::PhysicsAccess).
    // Builds the Box2D joint when both bodies exist; false while waiting.
    bool build();
    void teardown();
    void forget();
    void breakNow();
    b2Joint* box2dJoint() const { return joint_; }

protected:
    // Makes the Box2D joint between `own` (body A) and `other` (body B) with world anchor points.
    virtual b2Joint* create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) = 0;
    // Settings changed that need a new Box2D joint.
    void rebuild();

    b2Joint* joint_ = nullptr;

private:
    friend struct detail::PhysicsAccess;
    Ref<Rigidbody2D> connected_;
    bool hasConnected_ = false;  // a body was set: a lost one makes the joint wait, not pin to the world
    bool enableCollision_ = false;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool broken_ = false;
    bool pending_ = false;
    bool registered_ = false;
    int index_ = -1;
    PhysicsWorld* world_ = nullptr;
};

// A pin: the bodies turn freely about the anchor, optionally driven by a motor and held within limits.
class HingeJoint2D final : public Joint2D {
public:
    static void describe(TypeInfo<HingeJoint2D>& t);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D m);
    // Shortcut for the motor's speed (degrees per second; positive turns clockwise).
    float motorSpeed() const { return motor_.motorSpeed; }
    void setMotorSpeed(float degreesPerSecond);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    JointAngleLimits2D limits() const { return limits_; }
    void setLimits(JointAngleLimits2D l);
    // Degrees and degrees per second, clockwise positive (0 when not connected).
    float jointAngle() const;
    float jointSpeed() const;

protected:
    b2Joint* create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) override;

private:
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

// A weld: the bodies keep their relative pose (rigid with frequency 0, springy above).
class FixedJoint2D final : public Joint2D {
public:
    static void describe(TypeInfo<FixedJoint2D>& t);
    float frequency() const { return frequency_; }  // Hz, 0 = rigid
    void setFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float r);

protected:
    b2Joint* create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) override;

private:
    float frequency_ = 0;
    float dampingRatio_ = 0;
};

// A rod (or with maxDistanceOnly a rope) between the two anchors.
class DistanceJoint2D final : public Joint2D {
public:
    static void describe(TypeInfo<DistanceJoint2D>& t);
    // World units; with autoConfigureDistance it is measured when the joint connects.
    float distance() const { return distance_; }
    void setDistance(float d);
    bool autoConfigureDistance() const { return autoDistance_; }
    void setAutoConfigureDistance(bool on);
    bool maxDistanceOnly() const { return maxOnly_; }
    void setMaxDistanceOnly(bool on);

protected:
    b2Joint* create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) override;

private:
    float distance_ = 1;
    bool autoDistance_ = true;
    bool maxOnly_ = false;
};

}  // namespace engine
