/*
 * Keeps a Box2D body in line with the component's settings. The fields outlive the body: enabling
 * builds a body from them, setters write through to it while it exists, and disabling saves its
 * velocities and destroys it. Pose and velocity are read from the body when there is one,
 * otherwise from the transform and the fields. Colliders are only marked pending here, so their
 * shapes join or leave for another body later.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2BodyType toBox2d(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

void Rigidbody2D::describe(TypeInfo<Rigidbody2D>& t) {
    t.property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType)
        .property("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass)
        .property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
        .property("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag)
        .property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
        .property("bullet", &Rigidbody2D::isBullet, &Rigidbody2D::setBullet)
        .property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
        .property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
        .property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::setAngularVelocity);
}

Rigidbody2D::~Rigidbody2D() { destroyBody(); }

void Rigidbody2D::createBody() {
    // A second call is harmless, and an object outside scenes stays without a body.
    if (body_) return;
    world_ = PhysicsWorld::forObject(gameObject());
    if (!world_) return;
    b2BodyDef def;
    def.type = toBox2d(type_);
    Vec3 p = transform().position();
    def.position.Set(p.x, p.y);
    def.angle = transform().eulerAngles().z * kDeg2Rad;
    // CreateBody copies these velocities whatever the type, so a static body must not be given
    // any.
    if (type_ != RigidbodyType2D::Static) {
        def.linearVelocity.Set(velocity_.x, velocity_.y);
        def.angularVelocity = angularVelocity_ * kDeg2Rad;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.bullet = bullet_;
    def.fixedRotation = freezeRotation_;
    // Lets code that holds only the b2Body find its component again.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->box2d().CreateBody(&def);
    detail::PhysicsAccess::addBody(*world_, this);
    // No shape is attached yet, so this sets the mass with zero inertia.
    applyMass();
    syncedVersion_ = transform().version();
    asleepPulled_ = false;
    // Colliders below (down to the next body) become this body's shapes.
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>())
        detail::PhysicsAccess::markPending(*c, true);
}

void Rigidbody2D::destroyBody() {
    // Covers a repeated call, such as the destructor running after onDisable.
    if (!body_ || !world_) {
        body_ = nullptr;
        return;
    }
    // Read before the body goes, so the next createBody resumes with the same motion.
    velocity_ = Vec2{body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    // Iterates over a copy, so a teardown that detaches from colliders_ cannot invalidate the
    // loop.
    auto shapes = colliders_;
    for (Collider2D* c : shapes) {
        detail::PhysicsAccess::teardown(*c, int(PhysicsWorld::EndMode::Drop));
        detail::PhysicsAccess::markPending(*c, false);  // to the next body up, or static
    }
    colliders_.clear();
    world_->box2d().DestroyBody(body_);  // joints on it say goodbye and wait
    body_ = nullptr;
    detail::PhysicsAccess::removeBody(*world_, this);
}

// Unlike destroyBody, this touches neither Box2D nor the world, and a later destroyBody returns
// early.
void Rigidbody2D::forget() {
    body_ = nullptr;
    colliders_.clear();
    index_ = -1;
    world_ = nullptr;
}

void Rigidbody2D::onEnable() { createBody(); }
void Rigidbody2D::onDisable() { destroyBody(); }

void Rigidbody2D::onTransformParentChanged() {
    // Moving within the same scene keeps the body. Otherwise the old one must be destroyed while
    // world_ still names its world, since createBody overwrites that pointer.
    if (body_ && PhysicsWorld::forObject(gameObject()) != world_) {
        destroyBody();
        if (isLive()) createBody();
    }
}

void Rigidbody2D::attach(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Rigidbody2D::detach(Collider2D* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

// Box2D first derives mass, centre and inertia at density 1, then the inertia is scaled to the set
// mass. GetInertia and SetMassData both work about the body origin, so the centre's share is
// subtracted before scaling and added back after. With area 2, centre (1, 0), inertia 2.5 and mass
// 6: 2.5 - 2 = 0.5, times 3 is 1.5, plus 6 gives 7.5.
void Rigidbody2D::applyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();  // density 1: mass = area, with the shapes' centre and inertia
    float area = body_->GetMass();
    b2Vec2 c = body_->GetLocalCenter();
    b2MassData md;
    md.mass = mass_;
    if (area > 0) {
        float iCenter = body_->GetInertia() - area * b2Dot(c, c);
        float scaled = iCenter * (mass_ / area);
        md.center = c;
        // Box2D asserts that a non-zero inertia stays positive about the centre; frozen rotation
        // also lands on 0 here.
        md.I = scaled > 1e-9f ? scaled + mass_ * b2Dot(c, c) : 0.0f;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    if (!std::isfinite(md.I))
        md.I = 0;  // turns as a body with its rotation held, rather than stopping the game
    body_->SetMassData(&md);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    // Box2D drops the body's contacts on a type change; they resume without new enter calls.
    detail::PhysicsAccess::setEndMode(*world_, PhysicsWorld::EndMode::Keep);
    body_->SetType(toBox2d(type));
    detail::PhysicsAccess::setEndMode(*world_, PhysicsWorld::EndMode::Normal);
    // SetType recomputes mass from the shapes' density, so the set mass must be restored.
    applyMass();
    if (type != RigidbodyType2D::Static) body_->SetAwake(true);
    asleepPulled_ = false;
}

void Rigidbody2D::setMass(float kg) {
    // Finite and at most a million tonnes: Box2D's mass sums overflow long before infinity.
    if (!(kg > 0) || !(kg <= 1e9f)) {
        Log::warning("physics: mass must be above 0 and at most 1e9 (\"" + gameObject().name() +
                     "\"); kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    applyMass();
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    // A sleeping body would otherwise not react to the new gravity.
    if (body_) body_->SetGravityScale(s), body_->SetAwake(true);
}

void Rigidbody2D::setDrag(float d) {
    // Negative values become 0, and so does NaN, because 0.0f is the first argument.
    drag_ = std::max(0.0f, d);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        // Box2D wakes the body only for a non-zero velocity, so the flag is cleared only then.
        if (v.x != 0 || v.y != 0) asleepPulled_ = false;
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float deg) {
    angularVelocity_ = deg;
    if (body_) {
        body_->SetAngularVelocity(deg * kDeg2Rad);
        if (deg != 0) asleepPulled_ = false;
    }
}

void Rigidbody2D::setBullet(bool on) {
    bullet_ = on;
    if (body_) body_->SetBullet(on);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        // SetFixedRotation resets the mass data as well, so mass and inertia are set again.
        applyMass();
    }
}

void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // On a mass of 2, a force of 100 adds 100 · 0.02 / 2 = 1 unit per second over the step, while
    // an impulse of 100 adds 50 at once.
    if (mode == ForceMode2D::Force) body_->ApplyForceToCenter({f.x, f.y}, true);
    else body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    asleepPulled_ = false;
}

void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // A point off the centre of mass also turns the body: 10 upwards, 1 unit to its right, gives a
    // torque of +10.
    if (mode == ForceMode2D::Force) body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
    else body_->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
    asleepPulled_ = false;
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) body_->ApplyTorque(torque, true);
    else body_->ApplyAngularImpulse(torque, true);
    asleepPulled_ = false;
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    // This is the body's origin, which can differ from its centre of mass.
    return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : transform().eulerAngles().z;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    return {body_->GetWorldCenter().x, body_->GetWorldCenter().y};
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (body_ && type_ != RigidbodyType2D::Static) {
        body_->SetAwake(true);
        asleepPulled_ = false;
    }
}

void Rigidbody2D::sleep() {
    // Box2D also zeroes velocities and pending forces here, so a later wakeUp starts from rest.
    if (body_) body_->SetAwake(false);
}

}  // namespace engine
