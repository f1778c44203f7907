// Rockets and cannons: a rocket set off on its pad blows up where it stands and pushes only what is within
// its blast, a cannon fires once however often it is knocked, and the automatic cannon's volleys keep the
// rhythm they are set to.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Cannon.h"
#include "game/actors/CannonAutoShot.h"
#include "game/actors/Rocket.h"
#include "game/world/FireStone.h"
#include "tests/game/GameHarness.h"

using engine::GameObject;

namespace {

// The scene starts empty, and each test builds its own actors and calls touched() or hitBy()
// directly instead of staging collisions. The log is cleared in SetUp because the rocket test
// counts explosions by their log lines.
class RocketsAndCannons : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Workshop", [](engine::Scene&) {});
        engine::Log::clear();
    }
    engine::Rigidbody2D& crate(const char* name, float x) {
        GameObject& go = h.createObject(name);
        go.transform().setPosition({x, 0, 0});
        auto& body = go.addComponent<engine::Rigidbody2D>();
        // Without gravity a crate stays at rest, so a velocity measured later comes from the
        // blast.
        body.setGravityScale(0);
        go.addComponent<engine::BoxCollider2D>().setSize({0.3f, 0.3f});
        return body;
    }
    gametest::GameHarness h;
};

TEST_F(RocketsAndCannons, ARocketTouchedOnItsPadBlowsUpWhereItStandsAndPushesOnlyWhatIsInItsBlast) {
    GameObject& go = h.createObject("Rocket");
    go.setTag("bomb");
    go.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Kinematic);
    go.addComponent<engine::CircleCollider2D>();
    auto& rocket = go.addComponent<game::Rocket>();
    // A touch counts by the other object's tag. The untagged plank must do nothing, and the ball
    // tagged "Ball" sets the rocket off.
    rocket.tags = {"Ball"};
    // The crates stand 1.2 to the right and 2.5 to the left, so the blast radius has to end
    // somewhere between the two distances.
    engine::Rigidbody2D& near = crate("Near", 1.2f);
    engine::Rigidbody2D& far = crate("Far", -2.5f);
    h.runFrames(1);

    auto plain = GameObject::createDetached("Plank");
    rocket.touched(*plain);
    EXPECT_FALSE(rocket.isExploding());
    auto ball = GameObject::createDetached("Ball");
    ball->setTag("Ball");
    rocket.touched(*ball);
    // The second touch comes while the rocket is already going off and must not start another
    // explosion; the log count of 1 checks this.
    rocket.touched(*ball);
    EXPECT_TRUE(rocket.isExploding());
    EXPECT_FALSE(rocket.isLaunched());
    h.runFor(0.6);
    EXPECT_EQ(engine::Log::count("explodes"), 1);
    EXPECT_NEAR(go.transform().position().x, 0, 0.01f);
    // The near crate stands to the right, so being pushed away gives it a positive x velocity.
    EXPECT_GT(near.velocity().x, 0.1f);
    EXPECT_NEAR(far.velocity().x, 0, 1e-4f);
}

TEST_F(RocketsAndCannons, ACannonLitByAFireStoneOrKnockedHardFiresOneShotAfterLoading) {
    // The template is kept detached, so count() does not see it and starts from 0, although its
    // name begins with "Shell" too.
    std::unique_ptr<GameObject> shell = GameObject::createDetached("Shell");
    shell->addComponent<engine::Rigidbody2D>();
    auto count = [] {
        int n = 0;
        // rfind with position 0 is a test for a name that starts with "Shell", which also matches
        // copies with a suffix. The bool adds 0 or 1.
        GameObject::forEachObject([&](GameObject& go) { n += go.name().rfind("Shell", 0) == 0; });
        return n;
    };
    auto cannon = [&](const char* name) -> game::Cannon& {
        GameObject& go = h.createObject(name);
        auto& c = go.addComponent<game::Cannon>();
        // The cannon gets a plain pointer and the test keeps ownership, so shell must live until
        // the last shot has been fired.
        c.bullet = shell.get();
        c.bulletPos = &h.createObject("Muzzle", &go.transform()).transform();
        return c;
    };
    game::Cannon& lit = cannon("Lit");
    game::Cannon& knocked = cannon("Knocked");
    auto stone = GameObject::createDetached("Stone");
    stone->setTag("stone");
    stone->addComponent<game::FireStone>();
    auto crate = GameObject::createDetached("Crate");
    h.runFrames(1);
    lit.hitBy(*stone, 0);  // a burning stone needs no force
    lit.hitBy(*stone, 5);
    // A soft knock followed by a hard one. Whatever the first does, this cannon may add a single
    // shot to the count.
    knocked.hitBy(*crate, 2);
    knocked.hitBy(*crate, 9);
    h.runFor(1.9);
    EXPECT_EQ(count(), 0);  // still loading
    h.runFor(0.2);
    // One shell from each cannon, fired between 1.9 and 2.1 s after the hits. The 3 s that follow
    // would reveal a second shot from the repeated hits.
    EXPECT_EQ(count(), 2);
    h.runFor(3);
    EXPECT_EQ(count(), 2);
}

TEST_F(RocketsAndCannons, AnAutomaticCannonWithNoSetDelayWaitsTwoToFourSecondsBetweenVolleys) {
    auto& cannon = h.createObject("Cannon").addComponent<game::CannonAutoShot>();
    // A negative delay stands for no set delay, so the cannon picks a new wait for each volley.
    cannon.shotTimeDelay = -1;
    std::set<int> gaps;
    int last = cannon.nextVolley();
    // That is 2400 frames, or 40 s at 60 frames a second. With waits of 2 to 4 s it gives about
    // ten volleys or more, enough for each length to turn up.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        h.runFrames(1);
        if (cannon.nextVolley() == last) continue;
        // Gaps that begin at 1 or below are left out, because they belong to the start-up and not
        // to the rhythm between volleys.
        if (last > 1) gaps.insert(cannon.nextVolley() - last);
        last = cannon.nextVolley();
    }
    // Comparing sets demands both that no other gap occurred and that 2, 3 and 4 each occurred at
    // least once.
    EXPECT_EQ(gaps, (std::set<int>{2, 3, 4}));
}

TEST_F(RocketsAndCannons, AVolleyOfSeveralShotsPushesTheNextOneBackByItsWholeSecondsAndABreakStopsIt) {
    auto& cannon = h.createObject("Cannon").addComponent<game::CannonAutoShot>();
    cannon.bulletPerShot = 3;
    cannon.delayOfBulletPerShot = 0.5f;
    cannon.shotTimeDelay = 4;
    h.runFor(1.05);
    // The first volley falls at second 1, the set delay adds 4, and 3 shots x 0.5 s = 1.5 s is cut
    // to 1, which makes 6.
    EXPECT_EQ(cannon.nextVolley(), 1 + 4 + 1);  // 1.5 s of shots counts as 1
    // 0.99 and 1 lie on either side of the breaking force and show that 1 itself already breaks
    // the cannon.
    cannon.hitBy(0.99f);
    EXPECT_FALSE(cannon.isBroken());
    cannon.hitBy(1);
    EXPECT_TRUE(cannon.isBroken());
    h.runFor(6);
    // The clock is now near 7 s and past the planned volley at 6. A working cannon would have
    // fired and moved the number on.
    EXPECT_EQ(cannon.nextVolley(), 6);
}

}  // namespace
