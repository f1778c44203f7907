// Physics on Box2D: contacts and their delivery, forces, body types, joints, queries, time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Hears every contact call of its object and keeps what a game component would read.
struct Recorder : Behaviour {
    int enters = 0, stays = 0, exits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    // A negative value means no contact has been heard yet. onCollisionEnter fills this and the
    // other first-contact fields while it is below zero, so a later bounce adds to enters but
    // leaves the figures of the first hit alone.
    float firstImpact = -1;
    int firstPointCount = 0;
    Vec2 firstNormal;
    Vec2 velocityBeforeStep, velocityAtEnter;
    std::string otherObject, otherColliderTag, lastTriggerName;
    void fixedUpdate() override {
        // Sampled in fixedUpdate, before the step that makes a contact, so onCollisionEnter can
        // set it beside the solved velocity. The difference of the two is what the contact did to
        // the body.
        if (auto* rb = getComponent<Rigidbody2D>()) velocityBeforeStep = rb->velocity();
    }
    void onCollisionEnter(const Collision2D& c) override {
        ++enters;
        if (firstImpact < 0) {
            firstImpact = c.impactForce();
            firstPointCount = c.contactCount();
            if (!c.contacts().empty()) firstNormal = c.contacts()[0].normal;
            if (auto* rb = getComponent<Rigidbody2D>()) velocityAtEnter = rb->velocity();
        }
        // These two are overwritten on each enter. gameObject() names the object that owns the
        // other body, while collider().gameObject() is the object the shape sits on; the two
        // differ when the collider is on a child.
        otherObject = c.gameObject().name();
        otherColliderTag = c.collider().gameObject().tag();
    }
    void onCollisionStay(const Collision2D&) override { ++stays; }
    void onCollisionExit(const Collision2D&) override { ++exits; }
    void onTriggerEnter(Collider2D& other) override {
        ++triggerEnters;
        lastTriggerName = other.gameObject().name();
    }
    void onTriggerStay(Collider2D&) override { ++triggerStays; }
    void onTriggerExit(Collider2D&) override { ++triggerExits; }
};

// Looked up afresh on each call because the world belongs to the active scene: after a scene load
// the same call gives a different world, so a reference should not be kept across one.
PhysicsWorld& world() { return SceneManager::activeScene().extension<PhysicsWorld>(); }

// Has no Rigidbody2D, so it stands still as static ground. With the default size its top is at y
// 0.5, which puts a resting ball of radius 0.25 at y 0.75; many heights in the tests below follow
// from this.
GameObject& ground(Harness& h, Vec2 at = {0, 0}, Vec2 size = {20, 1}) {
    auto& g = h.createObject("Ground");
    g.setTag("ground");
    g.transform().setPosition({at.x, at.y, 0});
    g.addComponent<BoxCollider2D>().setSize(size);
    return g;
}

GameObject& ball(Harness& h, Vec2 at, float mass = 1, float radius = 0.25f,
                 const std::string& name = "Ball") {
    auto& b = h.createObject(name);
    b.transform().setPosition({at.x, at.y, 0});
    auto& rb = b.addComponent<Rigidbody2D>();
    rb.setMass(mass);
    b.addComponent<CircleCollider2D>().setRadius(radius);
    return b;
}

// A static trigger area named "Zone" that records what passes through it.
Recorder& triggerZone(Harness& h, Vec2 at, Vec2 size) {
    auto& zone = h.createObject("Zone");
    zone.transform().setPosition({at.x, at.y, 0});
    auto& area = zone.addComponent<BoxCollider2D>();
    area.setSize(size);
    area.setTrigger(true);
    return zone.addComponent<Recorder>();
}

// Frames and physics steps do not line up: the harness runs 60 frames a second against 50 steps,
// so some frames make no step. The loop therefore runs single frames until the step counter has
// risen by the wanted amount. It needs time to be moving, since with no steps the target is never
// reached.
void runSteps(Harness& h, long steps) {
    long target = world().stepCount() + steps;
    while (world().stepCount() < target) h.runFrames(1);
}

}  // namespace

TEST(PhysicsContacts, BallOnGroundEntersOnceStaysThenExitsWhenLifted) {
    Harness h;
    auto& g = ground(h);
    auto& groundRec = g.addComponent<Recorder>();
    auto& b = ball(h, {0, 2});
    auto& rec = b.addComponent<Recorder>();
    ASSERT_TRUE(h.runUntil([&] { return rec.enters > 0; }, 3));
    EXPECT_EQ(rec.otherObject, "Ground");
    EXPECT_EQ(groundRec.enters, 1);
    EXPECT_EQ(groundRec.otherObject, "Ball");
    h.runFor(0.2);
    EXPECT_EQ(rec.enters, 1);
    // 0.2 s holds about 10 steps, so asking for more than 5 stays leaves room for the step in
    // which the ball landed and for how frames and steps fall.
    EXPECT_GT(rec.stays, 5);
    EXPECT_EQ(rec.exits, 0);
    // Lifts the ball by its transform, not by a force. The body has to follow the jump and the old
    // contact has to end, and both sides must then hear a single exit within two steps.
    b.transform().setPosition({0, 4, 0});
    runSteps(h, 2);
    EXPECT_EQ(rec.exits, 1);
    EXPECT_EQ(groundRec.exits, 1);
    int stays = rec.stays;
    runSteps(h, 3);
    EXPECT_EQ(rec.stays, stays);
}

TEST(PhysicsContacts, ImpactForceMatchesTheMomentumLost) {
    struct Case {
        float mass, startSpeed;
        bool bullet;
    };
    // The fast ones are stopped at the ground by the sweep; the contact there takes the whole hit.
    for (Case c : {Case{0.3f, 0, false}, Case{1, 0, false}, Case{4, 0, false}, Case{1, 40, false},
                   Case{0.5f, 60, true}}) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + " speed " + std::to_string(c.startSpeed));
        Harness h;
        auto& g = ground(h);
        auto& groundRec = g.addComponent<Recorder>();
        auto& b = ball(h, {0, 3}, c.mass);
        // At speed 60 the ball covers 60 · 0.02 = 1.2 units in a step, more than the ground's
        // thickness of 1, so without a sweep it could pass from above to below between two steps.
        // At 40 it covers 0.8.
        b.getComponent<Rigidbody2D>()->setBullet(c.bullet);
        b.getComponent<Rigidbody2D>()->setVelocity({0, -c.startSpeed});
        auto& rec = b.addComponent<Recorder>();
        ASSERT_TRUE(h.runUntil([&] { return rec.enters > 0; }, 3));
        // The contact's impulse stopped the fall and held against this step's gravity.
        float lost = c.mass * (rec.velocityAtEnter.y - rec.velocityBeforeStep.y) + c.mass * 9.81f * 0.02f;
        // Makes sure the hit was a real one. Dropped from y 3 to y 0.75 the ball falls 2.25 units
        // and arrives at about √(2 · 9.81 · 2.25) ≈ 6.6. For mass 1 that makes the expected impact
        // about 6.6 + 0.2 = 6.8.
        EXPECT_LT(rec.velocityBeforeStep.y, -5.0f);
        EXPECT_NEAR(rec.firstImpact, lost, 0.05f * lost);
        EXPECT_FLOAT_EQ(groundRec.firstImpact, rec.firstImpact);
        // Each side hears the normal pointing at itself.
        EXPECT_GE(rec.firstPointCount, 1);
        EXPECT_NEAR(rec.firstNormal.y, 1, 1e-3f);
        EXPECT_NEAR(groundRec.firstNormal.y, -1, 1e-3f);
    }
}

TEST(PhysicsContacts, ChildColliderReportsItsOwnTagAndItsBodysObject) {
    Harness h;
    auto& g = ground(h);
    auto& groundRec = g.addComponent<Recorder>();
    auto& cart = h.createObject("Cart");
    cart.setTag("Player");
    cart.transform().setPosition({0, 2, 0});
    cart.addComponent<Rigidbody2D>();
    auto& cartRec = cart.addComponent<Recorder>();
    // The cart itself has no collider. The blade has no body of its own, so its box joins the
    // cart's body, and a hit on it concerns two objects: the one with the shape and the one with
    // the body.
    auto& blade = h.createObject("Blade", &cart.transform());
    blade.setTag("blade");
    blade.transform().setLocalPosition({0, -0.5f, 0});
    blade.addComponent<BoxCollider2D>().setSize({0.5f, 0.2f});
    auto& bladeRec = blade.addComponent<Recorder>();
    ASSERT_TRUE(h.runUntil([&] { return groundRec.enters > 0; }, 3));
    EXPECT_EQ(groundRec.otherColliderTag, "blade");
    EXPECT_EQ(groundRec.otherObject, "Cart");
    // Both the collider's object and its body's object hear it.
    EXPECT_EQ(bladeRec.enters, 1);
    EXPECT_EQ(cartRec.enters, 1);
    EXPECT_EQ(blade.getComponent<BoxCollider2D>()->attachedRigidbody(), cart.getComponent<Rigidbody2D>());
}

TEST(PhysicsBodies, ForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    for (float mass : {0.25f, 1.0f, 5.0f}) {
        SCOPED_TRACE("mass " + std::to_string(mass));
        Harness h;
        auto& b = ball(h, {0, 0}, mass);
        auto& rb = *b.getComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        // The default mode acts over the coming step and is then dropped, so the gain is F · 0.02
        // / m. For mass 0.25 the x speed becomes 120 · 0.02 / 0.25 = 9.6, and three more steps
        // must leave it there. Gravity is off so that y can be checked in the same way.
        rb.addForce({120, 40});
        runSteps(h, 1);
        EXPECT_NEAR(rb.velocity().x, 120 * 0.02f / mass, 1e-4f);
        EXPECT_NEAR(rb.velocity().y, 40 * 0.02f / mass, 1e-4f);
        runSteps(h, 3);  // the force lasted one step
        EXPECT_NEAR(rb.velocity().x, 120 * 0.02f / mass, 1e-4f);
        // An impulse changes the velocity at once, by J / m with no step length in it, which is
        // why the next line reads the result without running a step. For mass 0.25 the y speed
        // goes from 3.2 to 43.2.
        rb.addForce({0, 10}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb.velocity().y, 40 * 0.02f / mass + 10 / mass, 1e-4f);
    }
}

TEST(PhysicsBodies, BodyTypeSwitchesAtRunTime) {
    Harness h;
    auto& b = ball(h, {0, 0});
    auto& rb = *b.getComponent<Rigidbody2D>();
    runSteps(h, 10);
    EXPECT_LT(b.transform().position().y, -0.01f);

    rb.setBodyType(RigidbodyType2D::Static);
    float y = b.transform().position().y;
    runSteps(h, 10);
    // The body was falling when it became static, so this also shows that the speed it had is not
    // carried on.
    EXPECT_FLOAT_EQ(b.transform().position().y, y);

    rb.setBodyType(RigidbodyType2D::Kinematic);
    rb.setVelocity({1, 0});
    float x = b.transform().position().x;
    runSteps(h, 50);
    // 50 steps of 0.02 s make one second, so a speed of 1 gives one unit. The unchanged y shows
    // that gravity does not act on a kinematic body.
    EXPECT_NEAR(b.transform().position().x, x + 1, 1e-3f);
    EXPECT_FLOAT_EQ(b.transform().position().y, y);

    rb.setBodyType(RigidbodyType2D::Dynamic);
    // Box2D gives static and kinematic bodies a mass of zero. The component has to keep its own
    // value through both changes, or the body would come back with the wrong weight.
    EXPECT_FLOAT_EQ(rb.mass(), 1);
    runSteps(h, 10);
    EXPECT_LT(b.transform().position().y, y - 0.01f);
}

TEST(PhysicsBodies, MovingAStaticOrKinematicTransformMovesItsBody) {
    Harness h;
    auto& platform = ground(h, {0, 0}, {2, 0.5f});
    auto& b = ball(h, {0, 1});
    h.runFor(1.5);  // settled, probably asleep
    float rest = b.transform().position().y;
    // The platform's top is at 0.25 and the ball's radius is 0.25, so its centre rests at 0.5.
    EXPECT_NEAR(rest, 0.5f, 0.05f);
    // The platform has no Rigidbody2D and is moved through its transform alone. A sleeping ball is
    // not simulated, so the move must also wake it; otherwise it would stay hanging where the
    // platform used to be.
    platform.transform().setPosition({5, 0, 0});
    h.runFor(0.5);
    EXPECT_LT(b.transform().position().y, rest - 0.3f);
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}), platform.getComponent<Collider2D>());

    auto& lift = h.createObject("Lift");
    lift.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    lift.addComponent<BoxCollider2D>();
    lift.transform().setPosition({-3, 2, 0});
    // No frame runs between setting the position and this query, so the query itself has to see
    // the pending move and not the place the body had at the last step.
    EXPECT_EQ(Physics2D::overlapPoint({-3, 2}), lift.getComponent<Collider2D>());
}

TEST(PhysicsBodies, CollidersFollowTheLossyScale) {
    Harness h;
    auto& parent = h.createObject("Parent");
    auto& child = h.createObject("Child", &parent.transform());
    child.addComponent<CircleCollider2D>().setRadius(0.5f);
    // Probes x 0.8 with a tiny circle. A radius of 0.5 does not reach it, but once the parent is
    // scaled by 2 the radius is 1 and it does. The scale is set on the parent alone, so the
    // collider must use the combined scale of its chain and rebuild when an ancestor changes.
    EXPECT_TRUE(Physics2D::overlapCircleAll({0.8f, 0}, 0.01f).empty());
    parent.transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(Physics2D::overlapCircleAll({0.8f, 0}, 0.01f).size(), 1u);
    Rect r = child.getComponent<Collider2D>()->bounds();
    EXPECT_NEAR(r.width, 2, 1e-3f);
}

TEST(PhysicsJoints, HingeMotorTurnsAtItsSpeed) {
    for (float speed : {90.0f, -180.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        Harness h;
        auto& arm = h.createObject("Arm");
        arm.addComponent<Rigidbody2D>().setGravityScale(0);
        arm.addComponent<BoxCollider2D>().setSize({2, 0.2f});
        // With no connected body the hinge pins the arm to the world. The very large torque limit
        // keeps the motor from being held back by the arm's inertia, so the speed settles at the
        // requested value.
        auto& hinge = arm.addComponent<HingeJoint2D>();
        hinge.setMotor({speed, 100000});
        hinge.setUseMotor(true);
        runSteps(h, 50);
        // Positive speeds turn clockwise.
        EXPECT_NEAR(arm.getComponent<Rigidbody2D>()->angularVelocity(), -speed, 0.5f);
        // jointSpeed uses the motor's sign, in which clockwise is positive, while the body's
        // angular velocity counts counterclockwise as positive. One state thus reads as 90 here
        // and -90 on the body.
        EXPECT_NEAR(hinge.jointSpeed(), speed, 0.5f);
        hinge.setUseMotor(false);
        EXPECT_FALSE(hinge.useMotor());
    }
}

TEST(PhysicsJoints, BreakForceZeroBreaksAtTheNextStepInfiniteNever) {
    struct Case {
        const char* name;
        // Lambdas that capture nothing convert to plain function pointers, so one table can add
        // three joint types and put each through the same steps.
        Joint2D& (*add)(GameObject&);
    };
    const Case cases[] = {
        {"hinge", [](GameObject& g) -> Joint2D& { return g.addComponent<HingeJoint2D>(); }},
        {"fixed", [](GameObject& g) -> Joint2D& { return g.addComponent<FixedJoint2D>(); }},
        {"distance", [](GameObject& g) -> Joint2D& { return g.addComponent<DistanceJoint2D>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& anchor = ball(h, {0, 3}, 1, 0.2f, "Anchor");
        anchor.getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
        auto& held = ball(h, {0, 2}, 1, 0.2f, "Held");
        auto& keeper = c.add(held);
        keeper.setConnectedBody(anchor.getComponent<Rigidbody2D>());
        auto& weak = ball(h, {2, 2}, 1, 0.2f, "Weak");
        // Held through a Ref because the joint component is removed once it breaks: the Ref then
        // tests false, where a plain reference would dangle. The keeper stays alive throughout, so
        // a reference is enough for it.
        Ref<Joint2D> breaking(&c.add(weak));
        runSteps(h, 1);
        EXPECT_TRUE(keeper.isConnected());
        EXPECT_TRUE(breaking->isConnected());
        breaking->setBreakForce(0);
        runSteps(h, 1);
        // The break happens in the step, but the component may go in the same frame or the next
        // one. Either state is accepted here, and one frame later it must be gone.
        EXPECT_TRUE(!breaking || breaking->isBroken());
        h.runFrames(1);
        EXPECT_FALSE(breaking);  // removed
        runSteps(h, 100);
        EXPECT_TRUE(keeper.isConnected());
        EXPECT_NEAR(held.transform().position().y, 2, 0.05f);
        // Released from the world with no ground below, the ball falls for about two seconds, some
        // 20 units, while the held one must not have moved by more than 0.05.
        EXPECT_LT(weak.transform().position().y, 0);
    }
}

TEST(PhysicsJoints, ReconnectedHingeHoldsTheNewBody) {
    Harness h;
    auto& hook = h.createObject("Hook");
    hook.transform().setPosition({0, 3, 0});
    hook.addComponent<Rigidbody2D>().setGravityScale(0);
    auto& hinge = hook.addComponent<HingeJoint2D>();  // pinned to the world
    auto& load = ball(h, {0, 2}, 1, 0.2f, "Load");
    runSteps(h, 5);
    hinge.setConnectedBody(load.getComponent<Rigidbody2D>());
    // Once the hinge holds the load it no longer pins the hook to the world. Left dynamic, the
    // hook would be dragged down by the load's weight, so it is made static to carry it.
    hook.getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
    runSteps(h, 50);
    // The load fell freely for 5 steps before it was caught: ½ · 9.81 · 0.1² ≈ 0.049 units, which
    // is what the product works out to. Stepwise integration gives slightly more, about 0.059, and
    // the tolerance covers that.
    EXPECT_NEAR(load.transform().position().y, 2 - 5 * 0.02f * 0.02f * 9.81f * 2.5f, 0.1f);
    hinge.setEnabled(false);
    runSteps(h, 20);
    EXPECT_LT(load.transform().position().y, 1.8f);
}

TEST(PhysicsColliders, DisabledColliderStopsContactsAndTriggers) {
    Harness h;
    auto& g = ground(h);
    auto& b = ball(h, {0, 1});
    auto& rec = b.addComponent<Recorder>();
    ASSERT_TRUE(h.runUntil([&] { return rec.enters > 0; }, 3));
    // Switches off the ground while the ball rests on it. The stay count must freeze at once and
    // the ball must fall through, so the live contact has to end and not merely stop being
    // reported.
    g.getComponent<Collider2D>()->setEnabled(false);
    int stays = rec.stays;
    runSteps(h, 30);
    EXPECT_EQ(rec.stays, stays);
    EXPECT_LT(b.transform().position().y, -0.5f);

    auto& zoneRec = triggerZone(h, {5, 0}, {2, 2});
    auto& zoneBox = *zoneRec.getComponent<BoxCollider2D>();
    ball(h, {5, 2}, 1, 0.25f, "Visitor");
    ASSERT_TRUE(h.runUntil([&] { return zoneRec.triggerEnters > 0; }, 2));
    EXPECT_EQ(zoneRec.lastTriggerName, "Visitor");
    EXPECT_EQ(zoneRec.enters, 0);
    zoneBox.setEnabled(false);
    int triggerStays = zoneRec.triggerStays;
    runSteps(h, 5);
    EXPECT_EQ(zoneRec.triggerStays, triggerStays);
    // The visitor is still inside: it entered near y 1.25 and fell only about 0.4 units in the
    // five steps, while the zone reaches down to -1. Enabling the collider again must therefore
    // count as a second enter, though the ball never left the area.
    zoneBox.setEnabled(true);
    ASSERT_TRUE(h.runUntil([&] { return zoneRec.triggerEnters > 1; }, 1));
}

TEST(PhysicsColliders, TriggerReportsEnterStayExitOnBothSides) {
    Harness h;
    auto& zoneRec = triggerZone(h, {0, 0}, {4, 0.5f});
    auto& b = ball(h, {0, 1}, 1, 0.1f, "Faller");
    auto& rec = b.addComponent<Recorder>();
    h.runFor(1.5);
    // The ball overlaps the zone from y 0.35 down to -0.35, because its radius of 0.1 adds to the
    // half height of 0.25. It crosses that in about 0.16 s, or 8 steps, enough for stays between
    // the single enter and the single exit.
    EXPECT_EQ(zoneRec.triggerEnters, 1);
    EXPECT_EQ(zoneRec.triggerExits, 1);
    EXPECT_GT(zoneRec.triggerStays, 0);
    EXPECT_EQ(rec.triggerEnters, 1);
    EXPECT_EQ(rec.lastTriggerName, "Zone");
    EXPECT_EQ(rec.enters, 0);
}

TEST(PhysicsQueries, OverlapCircleFindsExactlyTheCollidersItTouches) {
    Harness h;
    auto add = [&](const char* name, Vec2 at, auto setup) {
        auto& g = h.createObject(name);
        g.transform().setPosition({at.x, at.y, 0});
        setup(g);
        return &g;
    };
    auto box = [](Vec2 size) {
        // The size is captured by value because the returned lambda outlives the call that made
        // it; a reference to the parameter would dangle by the time add runs it.
        return [size](GameObject& g) { g.addComponent<BoxCollider2D>().setSize(size); };
    };
    auto circle = [](float r) {
        return [r](GameObject& g) { g.addComponent<CircleCollider2D>().setRadius(r); };
    };
    GameObject* touching = add("BoxEdge", {1.4f, 0}, box({1, 1}));  // its edge at x 0.9
    add("FarCircle", {0, 1.7f}, circle(0.5f));                      // 0.2 away
    GameObject* trigger = add("Trigger", {-0.5f, 0},
                              [](GameObject& g) { g.addComponent<CircleCollider2D>().setTrigger(true); });
    GameObject* disabled = add("Disabled", {0, 0}, box({1, 1}));
    disabled->getComponent<Collider2D>()->setEnabled(false);
    // Its top edge is at -1.2 + 0.25 = -0.95, just inside the query radius of 1, so a collider on
    // a kinematic body is shown to be found as well as those without a body.
    GameObject* body = add("Body", {0, -1.2f}, [](GameObject& g) {
        g.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
        g.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    });
    add("FarBox", {3, 3}, box({1, 1}));
    auto found = Physics2D::overlapCircleAll({0, 0}, 1);
    std::vector<std::string> names;
    for (auto* c : found) names.push_back(c->gameObject().name());
    // The vectors are compared in order, so the result must follow the order in which the objects
    // were made. The trigger counts as a hit, while the disabled box is left out although it
    // covers the centre of the query.
    EXPECT_EQ(names, (std::vector<std::string>{"BoxEdge", "Trigger", "Body"}));
    (void)touching;
    (void)trigger;
    (void)body;
}

namespace {
// On its first contact: spawns a new ball, destroys itself, disables, re-types and re-parents the other.
struct Chaos : Behaviour {
    // Shared by all instances, so the limit of 20 applies to the whole pile and the chain of new
    // balls comes to an end. Being static, it keeps its value between runs, and the test sets it
    // back to 0 first.
    static int spawned;
    bool done = false;
    void onCollisionEnter(const Collision2D& c) override {
        if (done) return;
        done = true;
        if (spawned < 20) {
            ++spawned;
            auto& g = GameObject::create("Spawn");
            // The new ball starts at y 3 above the one that was hit, so it falls into the same
            // heap and brings about further contacts. Its name matters: the checks below go by
            // "Spawn", which keeps the ground from being disabled or re-parented.
            g.transform().setPosition({transform().position().x, 3, 0});
            g.addComponent<Rigidbody2D>();
            g.addComponent<CircleCollider2D>().setRadius(0.2f);
            g.addComponent<Chaos>();
        }
        // The ground has no body, so this pointer is null when the contact is with it. The same
        // holds for the re-parenting below.
        if (auto* rb = c.rigidbody()) rb->setBodyType(RigidbodyType2D::Kinematic);
        if (c.collider().gameObject().name() == "Spawn") c.collider().setEnabled(false);
        if (auto* other = c.rigidbody(); other && other->gameObject().name() == "Spawn")
            other->transform().setParent(&transform());
        // The other ball's handler may already have run for this contact and made this body
        // Kinematic. Setting it back means one body can change type twice within one round of
        // deliveries.
        if (auto* rb = getComponent<Rigidbody2D>()) rb->setBodyType(RigidbodyType2D::Dynamic);
        // destroy does not take effect on the spot: the next line still uses the object to find
        // its joints and queues those too. The immediate form is tried separately by
        // SelfDestroyer.
        destroy(&gameObject());
        for (auto* j : gameObject().getComponents<Joint2D>()) destroy(j);
    }
};
int Chaos::spawned = 0;

// Destroys its own object at once from inside its contact call (the harshest case).
struct SelfDestroyer : Behaviour {
    void onCollisionEnter(const Collision2D&) override { destroyImmediate(&gameObject()); }
};
}  // namespace

TEST(PhysicsContacts, HandlersMayCreateDestroyRetypeAndDisable) {
    Harness h;
    ground(h);
    Chaos::spawned = 0;
    for (int i = 0; i < 8; ++i) {
        // Runs from (-1.2, 1.0) to (0.9, 3.8). Neighbours are 0.5 apart, more than the diameter of
        // 0.4, so none touch at the start; but they are only 0.3 apart sideways, so they hit one
        // another as they fall.
        auto& b = ball(h, {float(i) * 0.3f - 1.2f, 1.0f + 0.4f * float(i)}, 1, 0.2f, "Spawn");
        b.addComponent<Chaos>();
        // Odd ones hang from the world by a hinge, which puts obstacles in the air and makes the
        // handlers destroy bodies that still have a joint.
        if (i % 2) b.addComponent<HingeJoint2D>();
    }
    auto& harsh = ball(h, {3, 1}, 1, 0.2f, "Harsh");
    harsh.addComponent<SelfDestroyer>();
    auto& harsh2 = ball(h, {3, 1.5f}, 1, 0.2f, "Harsh2");
    harsh2.addComponent<SelfDestroyer>();
    h.runFor(4);
    // Each Chaos reacts once, so the eight starting balls account for at most eight spawns. A
    // ninth proves that a ball created inside a handler went on to collide and run its own
    // handler.
    EXPECT_GT(Chaos::spawned, 8);
    EXPECT_EQ(GameObject::find("Harsh"), nullptr);
}

TEST(PhysicsTime, TimeScaleSetsTheStepsPerRealSecond) {
    Harness h;
    ball(h, {0, 0});
    long before = world().stepCount();
    h.runFor(1);
    EXPECT_EQ(world().stepCount() - before, 50);
    Time::setTimeScale(0.1f);
    before = world().stepCount();
    h.runFor(1);
    // 50 · 0.1 = 5 steps. One either way is allowed because the second can begin at different
    // points between two steps.
    EXPECT_NEAR(double(world().stepCount() - before), 5, 1);
    // The scale is set through a static call and is not tied to this scene, so it is put back to 1
    // before other tests run.
    Time::setTimeScale(1);
}

TEST(PhysicsContent, InstantiateCopiesThePhysicsSettings) {
    Harness h;
    auto& src = h.createObject("Crate");
    auto& rb = src.addComponent<Rigidbody2D>();
    rb.setMass(0.4f);
    rb.setGravityScale(0.5f);
    rb.setBodyType(RigidbodyType2D::Kinematic);
    auto& poly = src.addComponent<PolygonCollider2D>();
    poly.setPath({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.1f}, {-0.5f, 0.5f}});  // concave
    poly.setTrigger(true);
    poly.setFriction(0.1f);
    auto& hinge = src.addComponent<HingeJoint2D>();
    hinge.setMotorSpeed(200);
    hinge.setUseMotor(true);
    hinge.setBreakForce(7);
    // Placed 4 units to the side so the copy's outline spans x 3.5 to 4.5 and the point queries
    // below cannot hit the source, which stays around the origin.
    auto& copy = instantiate(src, Vec3{4, 0, 0}, Vec3{});
    auto* crb = copy.getComponent<Rigidbody2D>();
    ASSERT_NE(crb, nullptr);
    EXPECT_FLOAT_EQ(crb->mass(), 0.4f);
    EXPECT_FLOAT_EQ(crb->gravityScale(), 0.5f);
    EXPECT_EQ(crb->bodyType(), RigidbodyType2D::Kinematic);
    auto* cp = copy.getComponent<PolygonCollider2D>();
    EXPECT_EQ(cp->points().size(), 5u);
    EXPECT_TRUE(cp->isTrigger());
    EXPECT_FLOAT_EQ(cp->friction(), 0.1f);
    auto* ch = copy.getComponent<HingeJoint2D>();
    EXPECT_FLOAT_EQ(ch->motorSpeed(), 200);
    EXPECT_TRUE(ch->useMotor());
    EXPECT_FLOAT_EQ(ch->breakForce(), 7);
    // The concave outline was cut into pieces that cover the notch's sides but not the notch.
    EXPECT_EQ(Physics2D::overlapPoint({4.4f, 0.4f}), cp);
    // In the copy's own space this is (0, 0.4), above the notch's lowest point at (0, 0.1) and so
    // outside. The point before it is (0.4, 0.4), where the notch's edge is at 0.1 + 0.8 · 0.4 =
    // 0.42, so it lies just inside. Box2D polygons are convex, hence the cutting.
    EXPECT_EQ(Physics2D::overlapPoint({4.0f, 0.4f}), nullptr);
}

TEST(PhysicsDebug, ShapesAndJointsAreOutlinedInWorldSpace) {
    Harness h;
    ground(h, {0, -1}, {4, 1});
    auto& b = ball(h, {1, 2});
    b.addComponent<HingeJoint2D>();
    auto& edge = h.createObject("Edge");
    edge.addComponent<EdgeCollider2D>().setPoints({{-2, -3}, {0, -3.5f}, {2, -3}});
    auto shapes = Physics2D::debugShapes();
    int closed = 0, open = 0;
    bool groundCorner = false;
    for (auto& s : shapes) {
        (s.closed ? closed : open)++;
        // Looks for the ground's lower right corner: x = 0 + 4/2 = 2 and y = -1 - 1/2 = -1.5.
        // Finding it shows that the points include the object's position and are not in its local
        // space.
        for (Vec2 p : s.points)
            if (std::fabs(p.x - 2) < 1e-4f && std::fabs(p.y + 1.5f) < 1e-4f) groundCorner = true;
    }
    EXPECT_EQ(closed, 2);  // the ground box and the ball's ring
    EXPECT_EQ(open, 3);    // the ball's spoke, the edge line, the joint
    EXPECT_TRUE(groundCorner);
}

TEST(PhysicsContent, SceneFileSetsBodiesCollidersAndJoints) {
    Harness h;
    // The arm's anchor (0, 0.5) on an object at (0, 2) puts the pivot at (0, 2.5), half a unit
    // below the Anchor object, so the joint has to keep that offset. The connected body is given
    // as a path to another object in the scene.
    const char* text = R"({ "name": "T", "objects": [
      { "name": "Anchor", "position": [0, 3], "components": [
        { "type": "Rigidbody2D", "bodyType": "Static" } ] },
      { "name": "Arm", "position": [0, 2], "components": [
        { "type": "Rigidbody2D", "mass": 0.5, "gravityScale": 0 },
        { "type": "BoxCollider2D", "size": [0.2, 1], "isTrigger": false, "friction": 0.2 },
        { "type": "HingeJoint2D", "connectedBody": "/Anchor", "anchor": [0, 0.5], "useMotor": true,
          "motor": { "motorSpeed": 45, "maxMotorTorque": 5000 } } ] } ] })";
    auto errors = ContentLoader::loadSceneJson(text, "physics-test.json", SceneManager::activeScene());
    // The streamed message is evaluated only when the check fails, so errors[0] is not read while
    // the list is empty.
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    auto* arm = GameObject::find("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->getComponent<Rigidbody2D>()->mass(), 0.5f);
    EXPECT_EQ(GameObject::find("Anchor")->getComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    auto* hinge = arm->getComponent<HingeJoint2D>();
    EXPECT_EQ(hinge->connectedBody(), GameObject::find("Anchor")->getComponent<Rigidbody2D>());
    runSteps(h, 50);
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_NEAR(arm->getComponent<Rigidbody2D>()->angularVelocity(), -45, 0.5f);
    // It turns about its top end, which stays at the anchor.
    EXPECT_NEAR((arm->transform().transformPoint({0, 0.5f, 0}).xy() - Vec2{0, 2.5f}).length(), 0, 0.01f);
}

TEST(PhysicsScenes, EachSceneHasItsWorldAndKeptObjectsMoveOn) {
    Harness h;
    h.loadScene("First", [](Scene&) {
        auto& keep = GameObject::create("Kept");
        keep.addComponent<Rigidbody2D>().setGravityScale(0);
        keep.addComponent<CircleCollider2D>();
        dontDestroyOnLoad(keep);
        auto& local = GameObject::create("Local");
        local.addComponent<Rigidbody2D>();
        local.addComponent<BoxCollider2D>();
    });
    h.runFrames(5);
    auto* kept = GameObject::find("Kept");
    ASSERT_NE(kept, nullptr);
    // Gravity is off for this body, so the sideways speed is its whole motion and can be followed
    // across the scene load.
    kept->getComponent<Rigidbody2D>()->setVelocity({1, 0});
    h.loadScene("Second", [](Scene&) { GameObject::create("Empty"); });
    EXPECT_EQ(GameObject::find("Local"), nullptr);
    float x = kept->transform().position().x;
    h.runFor(1);
    // Moving a full unit in a second shows that the body is being stepped in the second scene's
    // world and has kept its velocity. The tolerance of 0.05 is a little over two steps of 0.02
    // units.
    EXPECT_NEAR(kept->transform().position().x, x + 1, 0.05f);
    // Exactly one hit: the kept collider must exist in the new world, and the move must not have
    // added it twice.
    EXPECT_EQ(Physics2D::overlapCircleAll(kept->transform().position().xy(), 0.1f).size(), 1u);
}

TEST(PhysicsColliders, RebuiltShapesKeepTheirContactsTriggersTurnedSolidStartAfresh) {
    Harness h;
    ground(h);
    auto& crate = h.createObject("Crate");
    crate.transform().setPosition({0, 0.75f, 0});
    crate.addComponent<Rigidbody2D>();
    auto& box = crate.addComponent<BoxCollider2D>();
    box.setSize({0.5f, 0.5f});
    auto& rec = crate.addComponent<Recorder>();
    ASSERT_TRUE(h.runUntil([&] { return rec.enters > 0; }, 2));
    // A scale tween rebuilds the shape every frame; the contact goes on without new enters.
    for (int i = 0; i < 20; ++i) {
        // Grows from 1 to 1 + 0.02 · 19 = 1.38. A new Box2D fixture begins with new contacts, so
        // each rebuild could look like an exit and an enter; the counts after the loop require
        // that it does not reach the listeners.
        float s = 1 + 0.02f * float(i);
        crate.transform().setLocalScale({s, s, 1});
        h.runFrames(1);
    }
    EXPECT_EQ(rec.enters, 1);
    EXPECT_EQ(rec.exits, 0);

    // A trigger that turns solid falls onto the ground and lands with a fresh enter.
    auto& piece = h.createObject("Piece");
    piece.transform().setPosition({3, 1.5f, 0});
    piece.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
    auto& pieceBox = piece.addComponent<BoxCollider2D>();
    pieceBox.setTrigger(true);
    auto& pieceRec = piece.addComponent<Recorder>();
    h.runFor(0.2);
    EXPECT_EQ(pieceRec.enters, 0);
    // Both changes come before the next step. The piece then falls from 1.5 to 1.0, where the
    // lower side of its box meets the ground's top at 0.5. The trigger phase must leave nothing
    // behind that would hide this landing.
    piece.getComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Dynamic);
    pieceBox.setTrigger(false);
    ASSERT_TRUE(h.runUntil([&] { return pieceRec.enters > 0; }, 1));
    EXPECT_NEAR(piece.transform().position().y, 1.0f, 0.05f);
}

TEST(PhysicsColliders, BadGeometryMakesNoShapeAndNoCrash) {
    Harness h;
    auto& flat = h.createObject("Flat");
    // Three points on one line enclose no area. With the zero radius, the edge whose two points
    // coincide and the box scaled to zero, it covers shapes that have no extent.
    flat.addComponent<PolygonCollider2D>().setPath({{0, 0}, {1, 0}, {2, 0}});
    auto& tiny = h.createObject("Tiny");
    tiny.addComponent<CircleCollider2D>().setRadius(0);
    auto& dup = h.createObject("Dup");
    dup.addComponent<EdgeCollider2D>().setPoints({{0, 0}, {0, 0}});
    auto& zero = h.createObject("Zero");
    zero.addComponent<BoxCollider2D>();
    zero.transform().setLocalScale({0, 0, 1});
    auto& rb = zero.addComponent<Rigidbody2D>();
    // Sizes Box2D cannot weigh (its mass sums overflow and it stops in its own checks), on moving bodies.
    std::vector<GameObject*> huge;
    // The first value is finite, but its square is 1e40, beyond the largest float of about 3.4e38.
    // Checking the radius for infinity alone would thus let it through.
    for (float r : {1e20f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        auto& g = h.createObject("Huge");
        g.addComponent<Rigidbody2D>();
        g.addComponent<CircleCollider2D>().setRadius(r);
        huge.push_back(&g);
    }
    auto& far = h.createObject("Far");
    far.addComponent<Rigidbody2D>();
    far.addComponent<BoxCollider2D>();
    far.transform().setLocalScale({1e30f, 1, 1});
    huge.push_back(&far);
    // Stepping matters here, since the moving bodies have to be simulated with their shapes
    // missing. The components themselves remain and just report that they have no shape.
    runSteps(h, 5);
    for (GameObject* g : {&flat, &tiny, &dup, &zero})
        EXPECT_FALSE(g->getComponent<Collider2D>()->hasShape()) << g->name();
    for (GameObject* g : huge) EXPECT_FALSE(g->getComponent<Collider2D>()->hasShape()) << g->name();
    EXPECT_TRUE(engine::Log::contains("is far too large or not a number"));
    // 1e30 is a finite number and still refused, so the accepted range has an upper limit as well
    // as excluding negative and infinite values. A refused value leaves the earlier mass of 1 in
    // place.
    for (float kg : {-1.0f, std::numeric_limits<float>::infinity(), 1e30f}) {
        rb.setMass(kg);  // refused, logged
        EXPECT_FLOAT_EQ(rb.mass(), 1) << kg;
    }
}

TEST(PhysicsColliders, KinematicBodiesEnterStaticTriggerAreas) {
    Harness h;
    auto& zoneRec = triggerZone(h, {0, 0}, {1, 1});
    auto& ufo = h.createObject("ufo");
    ufo.transform().setPosition({-3, 0, 0});
    auto& rb = ufo.addComponent<Rigidbody2D>();
    // Box2D makes no contact between two bodies when neither is dynamic, so this overlap has to be
    // found by the engine itself.
    rb.setBodyType(RigidbodyType2D::Kinematic);
    ufo.addComponent<CircleCollider2D>().setRadius(0.2f);
    auto& ufoRec = ufo.addComponent<Recorder>();
    rb.setVelocity({3, 0});
    // At speed 3 the ufo goes from x -3 to 3. It overlaps the zone between -0.7 and 0.7, its
    // radius of 0.2 added to the half width of 0.5, which takes about 0.47 s and leaves time for
    // stays.
    h.runFor(2);
    EXPECT_EQ(zoneRec.triggerEnters, 1);
    EXPECT_EQ(zoneRec.lastTriggerName, "ufo");
    EXPECT_GT(zoneRec.triggerStays, 0);
    EXPECT_EQ(zoneRec.triggerExits, 1);
    EXPECT_EQ(ufoRec.triggerEnters, 1);
    EXPECT_EQ(zoneRec.enters, 0);
}

TEST(PhysicsQueries, ExplosionPushFallsOffWithDistance) {
    struct Case {
        Vec2 at;
        float expectedSpeed;  // F·(1 − d/R)·0.02/m with F 1000, R 3, m 2
    };
    // At distance 1.5 half the force is left, 500 · 0.02 / 2 = 5; at 0.75 three quarters, giving
    // 7.5. The last three must give nothing: exactly on the rim, beyond it, and at the centre,
    // where there is no direction to push in.
    const Case cases[] = {
        {{1.5f, 0}, 500 * 0.02f / 2}, {{0, -0.75f}, 750 * 0.02f / 2}, {{3, 0}, 0}, {{0, 4}, 0}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Harness h;
        auto& b = ball(h, c.at, 2);
        auto& rb = *b.getComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        Physics2D::addExplosionForce(rb, 1000, {0, 0}, 3);
        runSteps(h, 1);
        EXPECT_NEAR(rb.velocity().length(), c.expectedSpeed, 1e-3f);
        if (c.expectedSpeed > 0) {
            // A dot product of 1 between unit vectors means the push points straight away from the
            // centre. The cases with no speed are skipped because a zero vector has no direction
            // to compare.
            EXPECT_NEAR(Vec2::dot(rb.velocity().normalized(), c.at.normalized()), 1, 1e-4f);
        }
    }
}

namespace {
// Counts its stay calls into a counter that outlives it.
struct StayCounter : Behaviour {
    int* stays = nullptr;
    // Does not check the pointer, so the owner must set it before the first step after adding the
    // component.
    void onCollisionStay(const Collision2D&) override { ++*stays; }
};
}  // namespace

TEST(PhysicsContacts, ListenersAddedOrRemovedMidContactHearFromTheNextStepOnly) {
    // Where the listener goes: the collider's own object, or the body's object above a child collider.
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "collider on a child" : "collider on the body");
        Harness h;
        ground(h);
        auto& body = h.createObject("Body");
        body.transform().setPosition({0, 0.8f, 0});
        body.addComponent<Rigidbody2D>();
        // In the second case this is the body's own object; in the first it is a child, so the
        // contact must also be passed up to the listeners on the body's object.
        auto& shapeObject = onChild ? h.createObject("Shape", &body.transform()) : body;
        shapeObject.addComponent<CircleCollider2D>().setRadius(0.25f);
        auto& rec = body.addComponent<Recorder>();
        ASSERT_TRUE(h.runUntil([&] { return rec.enters > 0; }, 2));
        // Deliveries have run for this object, so what it hears is cached by now.
        runSteps(h, 2);
        int stays = 0;
        auto& late = body.addComponent<StayCounter>();
        late.stays = &stays;
        runSteps(h, 5);
        // Exactly one stay for each of the five steps: a listener added during a contact must be
        // picked up at once, even though the list of listeners had been built before it existed.
        EXPECT_EQ(stays, 5);
        // Keeps the contact active, so that a count that stops rising is due to the removed
        // listener and not to a body that has gone to sleep.
        body.getComponent<Rigidbody2D>()->wakeUp();
        destroy(&late);
        h.runFrames(1);
        // Read after a whole frame, by which time the queued destroy has taken effect. The counter
        // is a local of the test, so it can be read after its component is gone.
        int heard = stays;
        runSteps(h, 3);
        EXPECT_EQ(stays, heard);
        EXPECT_GT(rec.stays, 5);
    }
}

TEST(PhysicsContacts, ImpactOfAManyShapedBodyIsWhatBox2dSolvedForItsContacts) {
    // An L of two fixtures rocks on the ground, its contacts starting and ending one by one: every stay
    // hears the sum of the normal impulses Box2D applied at the body's touching contacts this step.
    struct Checker : Behaviour {
        int stays = 0, mismatches = 0, maxContacts = 0;
        void onCollisionStay(const Collision2D& c) override {
            ++stays;
            float solved = 0;
            int touching = 0;
            // otherRigidbody() is the listener's own body here, so this walks the contacts of the
            // L. The ground is the sole other object, which is why the sum over the body equals
            // the impact of this one pair.
            for (b2ContactEdge* e = detail::PhysicsAccess::box2dBody(*c.otherRigidbody())->GetContactList();
                 e; e = e->next) {
                // Box2D also lists contacts whose bounding boxes overlap while the shapes are
                // apart. They carry no impact for this step and must not be counted.
                if (!e->contact->IsTouching()) continue;
                ++touching;
                const b2Manifold* m = e->contact->GetManifold();
                for (int i = 0; i < m->pointCount; ++i) solved += m->points[i].normalImpulse;
            }
            maxContacts = std::max(maxContacts, touching);
            // The allowed error is relative for large sums and fixed for small ones: 1e-5 up to a
            // sum of 1, and 5e-4 for a sum of 50. Otherwise a nearly zero sum would demand an
            // impossible precision.
            if (std::fabs(c.impactForce() - solved) > 1e-5f * std::max(1.0f, solved)) ++mismatches;
        }
    };
    Harness h;
    ground(h);
    auto& l = h.createObject("L");
    l.transform().setPosition({0, 1.5f, 0});
    l.transform().setEulerAngles({0, 0, 20});
    // The tilt of 20 degrees and the spin make it land on one end and rock, so the set of touching
    // contacts changes during the run.
    l.addComponent<Rigidbody2D>().setAngularVelocity(90);
    l.addComponent<PolygonCollider2D>().setPoints(
        {{-1, 0}, {1, 0}, {1, 0.3f}, {-0.7f, 0.3f}, {-0.7f, 1}, {-1, 1}});
    auto& checker = l.addComponent<Checker>();
    h.runFor(3);
    EXPECT_GT(checker.stays, 20);
    EXPECT_GE(checker.maxContacts, 2);
    EXPECT_EQ(checker.mismatches, 0);
}

TEST(PhysicsBodies, BodiesMoveBitForBitAsTheSameBodiesInBox2dItself) {
    // Shapes built from a transform far from the origin or mirrored must be exactly Box2D's own box and
    // circle: a rounding in the shape grows, step by step, into a different motion.
    struct Case {
        const char* name;
        Vec2 at;
        bool box;
        float scaleX;
    };
    const Case cases[] = {{"box near the origin", {0.3f, 1}, true, 1},
                          {"box far out", {-17.4f, 1.3f}, true, 1},
                          {"mirrored box", {6.6f, 1.1f}, true, -1},
                          {"circle far out", {-17.4f, 1.3f}, false, 1},
                          {"mirrored circle", {123.7f, 0.9f}, false, -1}};
    constexpr float kHalf = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand from plain Box2D calls. Gravity, friction, damping and the ground's size
        // must equal what the engine uses by default, because a difference in one of them would
        // show up as a different motion.
        b2World raw(b2Vec2(0, -9.81f));
        b2BodyDef groundDef;
        groundDef.position.Set(c.at.x, 0);
        b2PolygonShape groundShape;
        groundShape.SetAsBox(10, 0.5f);
        b2FixtureDef groundFixture;
        groundFixture.shape = &groundShape;
        groundFixture.friction = 0.4f;
        raw.CreateBody(&groundDef)->CreateFixture(&groundFixture);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(c.at.x, c.at.y);
        def.angularVelocity = 90 * kDeg2Rad;
        def.angularDamping = 0.05f;
        b2Body* rawBody = raw.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kHalf, kHalf);
        b2CircleShape circle;
        circle.m_radius = kHalf;
        b2FixtureDef fd;
        // The cast gives both branches a common type, since pointers to the two shape classes do
        // not convert to each other.
        fd.shape = c.box ? static_cast<b2Shape*>(&box) : &circle;
        fd.density = 1;
        fd.friction = 0.4f;
        rawBody->CreateFixture(&fd);

        Harness h;
        // The engine's own sweep for fast bodies stands in for Box2D's continuous pass; the shapes are
        // compared with Box2D's pass on both sides.
        world().setContinuous(false);
        world().box2d().SetContinuousPhysics(true);
        ground(h, {c.at.x, 0});
        auto& g = h.createObject("Body");
        g.transform().setPosition({c.at.x, c.at.y, 0});
        g.transform().setLocalScale({c.scaleX, 1, 1});
        auto& rb = g.addComponent<Rigidbody2D>();
        // The engine takes a mass where Box2D takes a density, so the mass is read from the
        // finished raw body. For the box that is 0.4 · 0.4 · 1 = 0.16.
        rb.setMass(rawBody->GetMass());
        rb.setAngularVelocity(90);
        if (c.box) g.addComponent<BoxCollider2D>().setSize({2 * kHalf, 2 * kHalf});
        else g.addComponent<CircleCollider2D>().setRadius(kHalf);
        // Applies the pending changes now, without a step, so the Box2D body already has its shape
        // and mass when its inertia is read. The inertia must match to the last bit, or the
        // rotations would drift apart.
        world().flush();
        ASSERT_EQ(detail::PhysicsAccess::box2dBody(rb)->GetInertia(), rawBody->GetInertia());
        b2Body* b = detail::PhysicsAccess::box2dBody(rb);
        float turned = 0;
        for (int step = 1; step <= 120; ++step) {
            // Both worlds advance by one step per pass, with the same step length and iteration
            // counts, so their states can be compared exactly and without a tolerance.
            raw.Step(PhysicsWorld::kStep, PhysicsWorld::kVelocityIterations,
                     PhysicsWorld::kPositionIterations);
            runSteps(h, 1);
            // ASSERT ends the test at the first step that differs. Later steps build on it and
            // would differ too, so the first one is what points to the cause.
            ASSERT_EQ(b->GetPosition().x, rawBody->GetPosition().x) << "step " << step;
            ASSERT_EQ(b->GetPosition().y, rawBody->GetPosition().y) << "step " << step;
            ASSERT_EQ(b->GetAngle(), rawBody->GetAngle()) << "step " << step;
            turned = std::max(turned, std::fabs(rawBody->GetAngle()));
        }
        // It turned and landed: the comparison covered contacts, not only a free fall.
        EXPECT_GT(turned, 0.2f);
        // At rest the centre is 0.5 + 0.2 = 0.7 above the ground's centre line, so a value below
        // 0.75 means the body has come down.
        EXPECT_LT(rawBody->GetPosition().y, 0.75f);
    }
}
