/*
 * Keeps Box2D joints in step with the engine's joint components. An enabled component registers
 * with the world of its object; build() later turns its settings into a Box2D joint through the
 * subclass's create(), or reports that it must wait for a body. Settings that shape the joint are
 * stored and followed by rebuild(), which destroys the Box2D joint and marks the component to be
 * built anew, while the hinge's motor and limits are changed on the live joint. joint_ is null
 * while nothing is connected, so it is tested before Box2D is touched.
 */
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsAccess.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Joint2D::describe(TypeInfo<Joint2D>& t) {
    // Bound to the member itself, so writing this field does not pass through setConnectedBody()
    // and leaves hasConnected_ unset; build() makes up for that.
    t.field("connectedBody", &Joint2D::connected_)
        .property("enableCollision", &Joint2D::enableCollision, &Joint2D::setEnableCollision)
        .property("breakForce", &Joint2D::breakForce, &Joint2D::setBreakForce)
        .property("breakTorque", &Joint2D::breakTorque, &Joint2D::setBreakTorque)
        .property("anchor", &Joint2D::anchor, &Joint2D::setAnchor)
        .property("connectedAnchor", &Joint2D::connectedAnchor, &Joint2D::setConnectedAnchor)
        .property("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor,
                  &Joint2D::setAutoConfigureConnectedAnchor);
}

// Covers a joint deleted while still registered: without this the world would keep a pointer to
// freed memory.
Joint2D::~Joint2D() {
    if (world_) {
        teardown();
        detail::PhysicsAccess::unmarkJoint(*world_, this);
    }
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return getComponent<Rigidbody2D>(); }

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    // Null over a lost body is still a change: connected_ already reads null, but hasConnected_ is
    // true and keeps the joint waiting. Letting the call through clears it, so the joint then pins
    // to the world.
    if (connected_.get() == body && (body || !hasConnected_)) return;
    connected_ = Ref<Rigidbody2D>(body);
    hasConnected_ = body != nullptr;
    rebuild();
}

void Joint2D::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild();
}

void Joint2D::setAnchor(Vec2 a) {
    anchor_ = a;
    rebuild();
}

// Lasts only with autoConfigure_ off; otherwise the next build() overwrites the value with one
// taken from the anchor.
void Joint2D::setConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    rebuild();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    rebuild();
}

Vec2 Joint2D::reactionForce() const {
    if (!joint_) return {};
    // Box2D keeps the impulse of the last step and multiplies it by the inverse step time to give
    // a force.
    b2Vec2 f = joint_->GetReactionForce(1.0f / PhysicsWorld::kStep);
    return {f.x, f.y};
}

float Joint2D::reactionTorque() const {
    return joint_ ? joint_->GetReactionTorque(1.0f / PhysicsWorld::kStep) : 0.0f;
}

void Joint2D::onEnable() {
    if (broken_) return;
    world_ = PhysicsWorld::forObject(gameObject());
    if (world_) detail::PhysicsAccess::markJoint(*world_, this);
}

void Joint2D::onDisable() {
    if (!world_) return;
    teardown();
    detail::PhysicsAccess::unmarkJoint(*world_, this);
}

void Joint2D::onDestroy() { onDisable(); }

void Joint2D::onTransformParentChanged() {
    // A move inside the same world keeps the Box2D joint. On a change, teardown() must run while
    // world_ still names the old world, because a Box2D joint has to be destroyed by the world
    // that made it.
    if (!world_ || PhysicsWorld::forObject(gameObject()) == world_) return;
    teardown();
    detail::PhysicsAccess::unmarkJoint(*world_, this);
    if (isLive() && !broken_) {
        world_ = PhysicsWorld::forObject(gameObject());
        if (world_) detail::PhysicsAccess::markJoint(*world_, this);
    }
}

// Without a world the new setting just waits in its member. Several changes in a row destroy the
// Box2D joint once, as teardown() finds joint_ null after the first.
void Joint2D::rebuild() {
    if (!world_) return;
    teardown();
    if (isLive() && !broken_) detail::PhysicsAccess::markJoint(*world_, this);
}

void Joint2D::teardown() {
    if (joint_ && world_) {
        world_->box2d().DestroyJoint(joint_);
        detail::PhysicsAccess::removeJoint(*world_, this);
    }
    joint_ = nullptr;
}

// Drops the ties to the world without calling Box2D, so it suits a joint that is already gone or
// goes with its world. With world_ null, a later onDisable() or destructor has nothing to undo.
void Joint2D::forget() {
    joint_ = nullptr;
    pending_ = false;
    index_ = -1;
    world_ = nullptr;
}

void Joint2D::breakNow() {
    teardown();
    // Set before destroy(), so onEnable(), rebuild() and build() refuse to bring the joint back
    // while the component still exists.
    broken_ = true;
    if (world_) detail::PhysicsAccess::unmarkJoint(*world_, this);
    destroy(this);
}

// True means there is nothing to wait for, which covers success as well as setups given up with a
// warning; false means a body is not ready in this world yet.
bool Joint2D::build() {
    if (joint_ || broken_ || !isLive() || !world_) return true;
    Rigidbody2D* own = getComponent<Rigidbody2D>();
    if (!own) {
        Log::warning("physics: joint on \"" + gameObject().name() + "\" needs a Rigidbody2D on its object");
        return true;  // a Rigidbody2D added later re-marks nothing; the joint stays idle
    }
    if (!detail::PhysicsAccess::box2dBody(*own) || detail::PhysicsAccess::world(*own) != world_) return false;
    Rigidbody2D* cb = connected_.get();
    if (cb) hasConnected_ = true;
    b2Body* other = world_->groundBody();
    const Transform* otherT = nullptr;
    if (hasConnected_) {
        // The connected body is gone or not simulated: wait rather than pin to the world.
        if (!cb || !detail::PhysicsAccess::box2dBody(*cb) || detail::PhysicsAccess::world(*cb) != world_)
            return false;
        other = detail::PhysicsAccess::box2dBody(*cb);
        otherT = &cb->transform();
    }
    // Box2D requires the two bodies of a joint to differ.
    if (other == detail::PhysicsAccess::box2dBody(*own)) {
        Log::warning("physics: joint on \"" + gameObject().name() + "\" is connected to its own body");
        return true;
    }
    // Both anchors are brought to world space. With anchor (0.5, 0) on an unscaled, unturned
    // object at (2, 1), a is (2.5, 1); auto-configured against a like object at (4, 1),
    // connectedAnchor_ becomes (-1.5, 0).
    Vec2 a = transform().transformPoint(Vec3(anchor_)).xy();
    Vec2 b;
    if (autoConfigure_) {
        b = a;
        connectedAnchor_ = otherT ? otherT->inverseTransformPoint(Vec3(a)).xy() : a;
    } else {
        // The two points may lie apart here; a hinge or weld then pulls the bodies until they
        // meet.
        b = otherT ? otherT->transformPoint(Vec3(connectedAnchor_)).xy() : connectedAnchor_;
    }
    joint_ = create(world_->box2d(), detail::PhysicsAccess::box2dBody(*own), other, {a.x, a.y}, {b.x, b.y});
    if (!joint_) return true;
    joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    detail::PhysicsAccess::addJoint(*world_, this);
    return true;
}

// ---- HingeJoint2D -----------------------------------------------------------------------------------------

void HingeJoint2D::describe(TypeInfo<HingeJoint2D>& t) {
    t.base<Joint2D>()
        .property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::setUseMotor)
        .property("motor", &HingeJoint2D::motor, &HingeJoint2D::setMotor)
        .property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::setUseLimits)
        .property("limits", &HingeJoint2D::limits, &HingeJoint2D::setLimits);
}

namespace {
// The cast is unchecked and holds because HingeJoint2D::create() makes revolute joints only.
b2RevoluteJoint* revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
}  // namespace

// Changed on the live joint, not by rebuild(), which would take the present pose as the new zero
// angle and so shift the limits.
void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) revolute(joint_)->EnableMotor(on);
}

void HingeJoint2D::setMotor(JointMotor2D m) {
    // A negative torque would turn the motor's clamp range inside out; NaN also ends up as 0.
    m.maxMotorTorque = std::max(0.0f, m.maxMotorTorque);
    motor_ = m;
    if (joint_) {
        revolute(joint_)->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
        revolute(joint_)->SetMaxMotorTorque(m.maxMotorTorque);
    }
}

void HingeJoint2D::setMotorSpeed(float deg) {
    JointMotor2D m = motor_;
    m.motorSpeed = deg;
    setMotor(m);
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) revolute(joint_)->EnableLimit(on);
}

void HingeJoint2D::setLimits(JointAngleLimits2D l) {
    // Box2D requires lower <= upper, so 30 and -30 are stored as -30 and 30.
    if (l.min > l.max) std::swap(l.min, l.max);
    limits_ = l;
    if (joint_) revolute(joint_)->SetLimits(l.min * kDeg2Rad, l.max * kDeg2Rad);
}

// Counted from the pose in which the Box2D joint was made, so it starts again at 0 after a
// rebuild.
float HingeJoint2D::jointAngle() const {
    return joint_ ? revolute(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}
float HingeJoint2D::jointSpeed() const {
    return joint_ ? revolute(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) {
    // Body A is this joint's body: Box2D's motor drives B − A, so a positive speed turns A clockwise.
    b2RevoluteJointDef d;
    d.bodyA = own;
    d.bodyB = other;
    d.localAnchorA = own->GetLocalPoint(anchorA);
    d.localAnchorB = other->GetLocalPoint(anchorB);
    // The present relative pose becomes angle 0, and the limits count from it: with own at 30
    // degrees and other at 50, the reference is 20 and limits of -10 to 10 leave 10 degrees either
    // way.
    d.referenceAngle = other->GetAngle() - own->GetAngle();
    d.enableMotor = useMotor_;
    d.motorSpeed = motor_.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = motor_.maxMotorTorque;
    d.enableLimit = useLimits_;
    d.lowerAngle = limits_.min * kDeg2Rad;
    d.upperAngle = limits_.max * kDeg2Rad;
    d.collideConnected = enableCollision();
    return world.CreateJoint(&d);
}

// ---- FixedJoint2D -----------------------------------------------------------------------------------------

void FixedJoint2D::describe(TypeInfo<FixedJoint2D>& t) {
    t.base<Joint2D>()
        .property("frequency", &FixedJoint2D::frequency, &FixedJoint2D::setFrequency)
        .property("dampingRatio", &FixedJoint2D::dampingRatio, &FixedJoint2D::setDampingRatio);
}

// The stiffness is worked out in create(), hence the rebuild; the weld then holds the pose the
// bodies have at that moment.
void FixedJoint2D::setFrequency(float hz) {
    frequency_ = std::max(0.0f, hz);
    rebuild();
}

void FixedJoint2D::setDampingRatio(float r) {
    dampingRatio_ = std::max(0.0f, r);
    rebuild();
}

b2Joint* FixedJoint2D::create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) {
    b2WeldJointDef d;
    d.bodyA = own;
    d.bodyB = other;
    d.localAnchorA = own->GetLocalPoint(anchorA);
    d.localAnchorB = other->GetLocalPoint(anchorB);
    d.referenceAngle = other->GetAngle() - own->GetAngle();
    // Left at their default of 0, stiffness and damping make the weld rigid. Otherwise they follow
    // from the bodies' rotational inertia, and only the angle is springy: the anchors stay pinned.
    if (frequency_ > 0) b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, own, other);
    d.collideConnected = enableCollision();
    return world.CreateJoint(&d);
}

// ---- DistanceJoint2D --------------------------------------------------------------------------------------

void DistanceJoint2D::describe(TypeInfo<DistanceJoint2D>& t) {
    // The order matters if properties are set one after another: setDistance() turns measuring
    // off, so autoConfigureDistance has to follow it to keep its value.
    t.base<Joint2D>()
        .property("distance", &DistanceJoint2D::distance, &DistanceJoint2D::setDistance)
        .property("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance,
                  &DistanceJoint2D::setAutoConfigureDistance)
        .property("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly, &DistanceJoint2D::setMaxDistanceOnly);
}

void DistanceJoint2D::setDistance(float d) {
    distance_ = std::max(0.0f, d);
    // Left on, measuring would overwrite the given distance at the next create().
    autoDistance_ = false;
    rebuild();
}

void DistanceJoint2D::setAutoConfigureDistance(bool on) {
    autoDistance_ = on;
    rebuild();
}

void DistanceJoint2D::setMaxDistanceOnly(bool on) {
    maxOnly_ = on;
    rebuild();
}

b2Joint* DistanceJoint2D::create(b2World& world, b2Body* own, b2Body* other, b2Vec2 anchorA, b2Vec2 anchorB) {
    b2DistanceJointDef d;
    d.bodyA = own;
    d.bodyB = other;
    d.localAnchorA = own->GetLocalPoint(anchorA);
    d.localAnchorB = other->GetLocalPoint(anchorB);
    // Stored in the member so that distance() reports it; each rebuild measures again.
    if (autoDistance_) distance_ = b2Distance(anchorA, anchorB);
    // Keeps the length above zero when the anchors coincide; distance_ itself stays 0.
    float len = std::max(distance_, b2_linearSlop);
    d.length = len;
    d.maxLength = len;
    // Equal bounds make a rigid rod, a lower bound of 0 a rope: distance 3 gives 3 to 3, or 0 to
    // 3.
    d.minLength = maxOnly_ ? 0.0f : len;
    d.stiffness = 0;
    d.damping = 0;
    d.collideConnected = enableCollision();
    return world.CreateJoint(&d);
}

}  // namespace engine
