// Level furniture that keeps moving: carts that turn back when they bump into something, boats that creep
// back home, spinners, hooks that latch onto the first body they reach and motors that stop on the ground.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/AutoHingeJoin.h"
#include "game/world/BoatManager.h"
#include "game/world/GlassItem.h"
#include "game/world/MoveWheel.h"
#include "game/world/RotateItem.h"
#include "game/world/hingeJoinMotoManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;

namespace {

// Every test starts in an empty "Workshop" scene with an empty log and builds the few objects it
// needs. The contact handlers (bumpedInto, touched, onTriggerStay) are called directly instead of
// waiting for the physics to bring bodies together. The harness then runs frames or seconds of
// game time, and the test reads the behaviour's fields, its transform or the log lines it left.
class MovingParts : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Workshop", [](engine::Scene&) {});
        // The log is shared by all objects, so lines written before this point would spoil the
        // exact counts of "turns back" and "drops" below.
        engine::Log::clear();
    }
    // A plain object to bump into.
    static std::unique_ptr<GameObject> thing(const char* name, const char* tag = "Untagged") {
        // The caller owns the object. In a call like bumpedInto(*thing("Crate")) it dies at the
        // end of the statement, so a handler may look at it but must not keep it.
        auto go = GameObject::createDetached(name);
        go->setTag(tag);
        return go;
    }
    gametest::GameHarness h;
};

TEST_F(MovingParts, ACartTurnsBackWithItsPartnerATenthOfASecondAfterABumpButNotForGroundOrRope) {
    auto& front = h.createObject("Front").addComponent<game::MoveWheel>();
    auto& back = h.createObject("Back").addComponent<game::MoveWheel>();
    // Only the front cart knows its partner. The back cart is never bumped, so its change of speed
    // can only come through this link.
    front.wheelOther = &back;
    h.runFrames(1);
    EXPECT_EQ(front.speed, -0.5f);
    EXPECT_EQ(back.speed, -0.5f);

    front.bumpedInto(*thing("Floor", "ground"));
    // The floor is excused by its tag, but this rope piece is untagged and can only be recognised
    // by its name.
    front.bumpedInto(*thing("ropeSegment 3"));
    EXPECT_FALSE(front.isTurnPending());

    front.bumpedInto(*thing("Crate"));
    h.runFor(0.05);
    front.bumpedInto(*thing("Crate"));  // within the 0.1 s: no second turn
    EXPECT_EQ(front.speed, -0.5f);
    // The first bump was at 0 s and the second at 0.05 s, so the clock now stands at 0.15 s. A
    // second turn would have put the speed back to -0.5 or logged another line.
    h.runFor(0.1);
    EXPECT_EQ(front.speed, 0.5f);
    EXPECT_EQ(back.speed, 0.5f);
    EXPECT_EQ(engine::Log::count("turns back"), 1);
}

TEST_F(MovingParts, ABreakingBlockStopsTheCartOnIt) {
    GameObject& block = gametest::makeBlock("Wagon", "Wooden", {0, 0, 0});
    // The Ref is checked after the crash: the component must still exist and merely be disabled.
    engine::Ref<game::MoveWheel> wheel = &block.addComponent<game::MoveWheel>();
    h.runFrames(1);
    block.getComponent<game::GlassItem>()->onCrash(nullptr);
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->enabled());
}

TEST_F(MovingParts, ABoatPushedPastTheSlackCreepsBackAndOneWithoutCargoNeverDrops) {
    GameObject& go = h.createObject("Boat");
    auto& boat = go.addComponent<game::BoatManager>();
    h.runFrames(1);
    go.transform().setPosition({0.05f, 0, 0});
    h.runFrames(10);
    EXPECT_FLOAT_EQ(go.transform().position().x, 0.05f);  // within the slack: stays

    go.transform().setPosition({0.3f, 0, 0});
    // From 0.3 the boat has 0.2 to travel to the edge of the slack at 0.1. The tolerance of 0.006
    // leaves room for the last step.
    h.runFor(1);
    EXPECT_NEAR(go.transform().position().x, 0.1f, 0.006f);  // back to the edge of the slack, no further
    // A drop is a matter of chance, so one roll would prove little; fifty without a logged drop
    // show that missing cargo rules it out.
    for (int roll = 0; roll < 50; ++roll) boat.rollForDrop();
    EXPECT_EQ(engine::Log::count("drops"), 0);
}

// A speed set as high as a whole number goes keeps turning the object instead of overflowing its angle.
TEST_F(MovingParts, ASpinnerAtTheLargestSpeedKeepsAnAngleWithinATurn) {
    auto& spinner = h.createObject("Spinner").addComponent<game::RotateItem>();
    // Adding this speed to any angle above zero exceeds the range of an int, so the sum has to be
    // kept within a turn at each of the four frames.
    spinner.speed = std::numeric_limits<int>::max();
    h.runFrames(4);
    EXPECT_GE(spinner.rotate, 0);
    EXPECT_LE(spinner.rotate, 360);
}

TEST_F(MovingParts, ASpinnerAddsItsSpeedEachFrameAndAMotorStopsOnTheGroundOnly) {
    auto& still = h.createObject("Still").addComponent<game::RotateItem>();
    still.speed = 0;
    auto& spinner = h.createObject("Spinner").addComponent<game::RotateItem>();
    spinner.speed = 3;
    // The speed is degrees per frame, not per second: 5 frames at 3 give 15.
    h.runFrames(5);
    EXPECT_FLOAT_EQ(still.transform().localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(spinner.transform().localEulerAngles().z, 15);

    GameObject& deck = h.createObject("Deck");
    deck.addComponent<engine::Rigidbody2D>();
    auto& hinge = deck.addComponent<engine::HingeJoint2D>();
    hinge.setUseMotor(true);
    auto& stopper = deck.addComponent<game::hingeJoinMotoManager>();
    stopper.hj = &hinge;
    h.runFrames(1);
    stopper.touched(*thing("Crate"));
    EXPECT_TRUE(hinge.useMotor());
    stopper.touched(*thing("Floor", "ground"));
    EXPECT_FALSE(hinge.useMotor());
}

TEST_F(MovingParts, AHookLatchesOntoTheFirstBodyInItsReachAndKeepsIt) {
    GameObject& hook = h.createObject("Hook");
    hook.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Static);
    auto& hinge = hook.addComponent<engine::HingeJoint2D>();
    auto& latch = hook.addComponent<game::AutoHingeJoin>();
    latch.hj2d = &hinge;
    auto body = [this](const char* name) -> engine::Collider2D& {
        GameObject& go = h.createObject(name);
        go.addComponent<engine::Rigidbody2D>();
        return go.addComponent<engine::BoxCollider2D>();
    };
    engine::Collider2D& loose = h.createObject("Loose").addComponent<engine::BoxCollider2D>();
    engine::Collider2D& first = body("Cannonball");
    engine::Collider2D& second = body("Ball");
    h.runFrames(1);
    // This collider has no Rigidbody2D. It must not use up the hook's single latch, or the
    // cannonball after it would be ignored.
    latch.onTriggerStay(loose);  // no body: nothing to hold
    EXPECT_FALSE(latch.isAttached());
    latch.onTriggerStay(first);
    // The second body arrives while the first is held, and the joint must stay connected to the
    // first.
    latch.onTriggerStay(second);
    EXPECT_TRUE(latch.isAttached());
    EXPECT_EQ(hinge.connectedBody(), first.attachedRigidbody());
}

}  // namespace
