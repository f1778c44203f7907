// Bombs: the fuse, the blast (push falloff, blocks by bomb strength, joints, "Fx" colliders, pieces),
// the camera shake, and the smart bomb's flight and knock-down window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/kits/camera/CameraKit.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/actors/Bomb.h"
#include "game/actors/SmartBomb.h"
#include "tests/game/ActorsTestUtil.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;
using game::Bomb;

namespace {

// Steps a small physics scene frame by frame and checks what a bomb does to the objects around it.
// Each test places its bombs through bomb(), adjusts fuse or preset before the first frame runs,
// then advances the harness and reads velocities, joints, block levels or the camera kit. Bombs
// and blocks can be destroyed while frames run, so tests that outlive them hold a Ref, which turns
// false once its object is gone.
class BombScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Bombs", [](engine::Scene&) {});
        GameObject& cam = h.createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        kit = &cam.addComponent<engine::kits::CameraKit>();
        // Empties the sound history so that played() counts only what this test causes.
        engine::AudioManager::clearHistory();
    }
    Bomb& bomb(engine::Vec3 at, float damage = 3, float radius = 6) {
        GameObject& go = h.createObject("Bomb");
        go.setTag("bomb");
        go.transform().setPosition(at);
        // The object stays inactive while it is put together, so the bomb becomes active only with
        // its damage, radius and explosion template in place. The fuse is not set here: a test
        // changes it on the returned bomb before running a frame.
        go.setActive(false);
        go.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Kinematic);
        go.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
        auto& b = go.addComponent<Bomb>();
        b.damage = damage;
        b.radius = radius;
        // Only a plain pointer is handed over. The fixture keeps owning the template, and each
        // explosion shows up as a copy that copiesOf("Boom") can count.
        b.BomExpolor = boom.get();
        go.setActive(true);
        return b;
    }
    // With no gravity, a speed measured on such a body comes from the blast and not from falling.
    GameObject& floating(const char* name, const char* tag, engine::Vec3 at) {
        GameObject& go = h.createObject(name);
        go.setTag(tag);
        go.transform().setPosition(at);
        go.addComponent<engine::Rigidbody2D>().setGravityScale(0);
        go.addComponent<engine::CircleCollider2D>().setRadius(0.1f);
        return go;
    }
    // Seconds until the bomb has exploded (frame resolution).
    double fuseOf(Bomb& b) {
        // The bomb object is removed shortly after exploding, so the loop checks the Ref before
        // each call. The time counts from this call, not from the lighting, and the loop gives up
        // after 5 s if nothing explodes.
        Ref<Bomb> ref = &b;
        double t = 0;
        while (ref && !ref->IsExploer() && t < 5) {
            h.runFrames(1);
            t += h.frameTime();
        }
        return t;
    }
    gametest::GameHarness h;
    engine::kits::CameraKit* kit = nullptr;
    std::unique_ptr<GameObject> boom = GameObject::createDetached("Boom");
};

TEST_F(BombScene, TheFuseBurnsItsDelayAndAnotherLightingDoesNotRestartIt) {
    Bomb& standard = bomb({0, 0, 0});
    EXPECT_NEAR(fuseOf(standard), 1.0, 0.04);
    EXPECT_EQ(gametest::played("fire"), 1);
    EXPECT_EQ(gametest::played("explosion"), 1);
    EXPECT_EQ(gametest::copiesOf("Boom").size(), 1u);

    Bomb& quick = bomb({20, 0, 0});
    quick.setDelayExplosion(0.3f);  // as a cannon does, before the first frame
    EXPECT_NEAR(fuseOf(quick), 0.3, 0.04);

    Bomb& relit = bomb({40, 0, 0});
    h.runFor(0.5);
    EXPECT_TRUE(relit.IsActiveBom());
    relit.forceDestroy();
    // Half of the 1 s fuse has burnt before the second lighting, so about 0.5 s must remain. A
    // restarted fuse would give about 1.0 here.
    EXPECT_NEAR(fuseOf(relit), 0.5, 0.04);
}

TEST_F(BombScene, ForceDestroyNowExplodesOnTheNextFrameAndTheBombGoesAFifthOfASecondLater) {
    Bomb& b = bomb({0, 0, 0});
    Ref<GameObject> ref = &b.gameObject();
    h.runFor(0.3);
    b.forceDestroyNow();
    // The call only arranges the explosion; the state changes when the next frame runs.
    EXPECT_FALSE(b.IsExploer());
    h.runFrames(1);
    EXPECT_TRUE(b.IsExploer());
    // 0.15 s after the explosion the object must still exist, and after 0.25 s it must be gone,
    // which brackets the removal at 0.2 s.
    h.runFor(0.15);
    EXPECT_TRUE(ref);
    h.runFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(BombScene, ThePushFallsOffWithDistanceAndStopsAtTheDamageRadius) {
    // The expected push reaches zero at distance 3, which is the damage value, although the radius
    // is 6. At distance 1 the speed is 1000 * (1 - 1/3) * 0.02, about 13.3; at distance 2 it is
    // about 6.7.
    bomb({0, 0, 0}, 3, 6).setDelayExplosion(0);
    const std::pair<float, float> cases[] = {
        {1, 1000 * (1 - 1 / 3.0f) * 0.02f}, {2, 1000 * (1 - 2 / 3.0f) * 0.02f}, {3, 0}, {4, 0}};
    std::vector<engine::Rigidbody2D*> bodies;
    float y = 0;
    for (auto [d, speed] : cases) {
        (void)speed;
        y += 0.5f;  // apart from each other, each at distance d
        // Solves x from the distance and the row height: d = 2 with y = 1 gives sqrt(4 - 1), about
        // 1.73. The rows keep the bodies from touching and disturbing each other's speed, and the
        // test for a positive value keeps sqrt away from negative input.
        float x = std::sqrt(d * d - y * y > 0 ? d * d - y * y : 0);
        bodies.push_back(floating("Body", "Untagged", {x, y, 0}).getComponent<engine::Rigidbody2D>());
    }
    h.runFor(0.1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        float v = std::hypot(bodies[i]->velocity().x, bodies[i]->velocity().y);
        EXPECT_NEAR(v, cases[i].second, 0.3f) << "at distance " << cases[i].first;
    }
}

TEST_F(BombScene, StrongBombsCrackBlocksLaterWeakOnesShatterOnlyManyPieceBlocks) {
    GameObject& cracked = gametest::makeBlock("Cracked", "Wooden", {1, 0, 0});
    bomb({0, 0, 0}, 3, 2).setDelayExplosion(0);
    h.runFor(0.1);
    auto* block = cracked.getComponent<game::GlassItem>();
    // After 0.1 s the block is cracked but whole; its three pieces are counted only half a second
    // later.
    EXPECT_EQ(block->level(), 4);
    h.runFor(0.5);
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 3);

    GameObject& many = gametest::makeBlock("Many", "Wooden", {21, 0, 0});
    many.getComponent<game::GlassItem>()->MaxCrashPicece = 4;
    GameObject& few = gametest::makeBlock("Few", "Wooden", {19, 0, 0});
    Ref<GameObject> manyRef = &many, fewRef = &few;
    // Damage 2 is the weak case. Both blocks sit 1 unit away, so only MaxCrashPicece tells them
    // apart.
    bomb({20, 0, 0}, 2, 2).setDelayExplosion(0);
    h.runFrames(3);
    EXPECT_FALSE(manyRef);
    // The three pieces of the first block are still in the scene and have to be included in the
    // count.
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 3 + 4);
    // An ASSERT, because the check at the end still uses the reference to this block. It must
    // survive a further second at level 4, where the strong bomb's block had broken up by then.
    ASSERT_TRUE(fewRef);
    h.runFor(1);
    EXPECT_EQ(few.getComponent<game::GlassItem>()->level(), 4);
}

TEST_F(BombScene, JointsBreakExceptOnBalloonsFxCollidersAreUntouchedAndPiecesFallThrough) {
    GameObject& crate = floating("Crate", "Untagged", {1, 0, 0});
    Ref<engine::HingeJoint2D> crateHinge = &crate.addComponent<engine::HingeJoint2D>();
    GameObject& balloon = floating("Balloon", "enemy", {0, 1, 0});
    Ref<engine::HingeJoint2D> balloonHinge = &balloon.addComponent<engine::HingeJoint2D>();
    GameObject& part = floating("Part", "enemy body", {-1, 0, 0});
    Ref<engine::HingeJoint2D> partHinge = &part.addComponent<engine::HingeJoint2D>();
    // The tag starts with "Fx" while the name does not, so the tag is what exempts this object. It
    // must keep its hinge and also stay at rest.
    GameObject& fx = floating("Sparkle", "Fx Glow", {0, -1, 0});
    Ref<engine::HingeJoint2D> fxHinge = &fx.addComponent<engine::HingeJoint2D>();
    GameObject& piece = h.createObject("Piece");
    piece.setTag("PieceSlice");
    piece.transform().setPosition({0.5f, 0.5f, 0});
    piece.addComponent<engine::Rigidbody2D>().setGravityScale(0);
    auto& shape = piece.addComponent<engine::PolygonCollider2D>();
    shape.setPoints({{-0.1f, -0.1f}, {0.1f, -0.1f}, {0, 0.1f}});
    h.runFrames(1);
    Bomb& b = bomb({0, 0, 0}, 3, 2);
    b.setDelayExplosion(0);
    Ref<Bomb> bombRef = &b;
    // Stops at the very frame of the explosion, so the piece's collider is checked right away. The
    // condition also ends when the bomb is gone, which keeps the lambda from calling into a
    // destroyed object.
    h.runUntil([&] { return !bombRef || bombRef->IsExploer(); }, 1);
    EXPECT_FALSE(shape.enabled());
    h.runFrames(2);
    EXPECT_FALSE(crateHinge);  // broken at the next step
    EXPECT_TRUE(balloonHinge);
    EXPECT_TRUE(partHinge);
    EXPECT_TRUE(fxHinge);
    EXPECT_EQ(fx.getComponent<engine::Rigidbody2D>()->velocity().x, 0);
    EXPECT_EQ(fx.getComponent<engine::Rigidbody2D>()->velocity().y, 0);
}

TEST_F(BombScene, TheBlastShakesTheCameraWithAValidPresetOnly) {
    Bomb& good = bomb({0, 0, 0});
    good.setDelayExplosion(0);
    good.snakeIndex = 1;
    h.runFrames(2);
    EXPECT_TRUE(kit->isShaking());
    h.runFor(3);
    // A shake left over from the good bomb would make the checks below meaningless, so the test
    // stops here if it has not ended.
    ASSERT_FALSE(kit->isShaking());
    // The two indexes lie just outside the valid range, one below 0 and one past the last preset.
    for (int index : {-1, int(kit->shakePresets.size())}) {
        Bomb& bad = bomb({0, 0, 0});
        bad.setDelayExplosion(0);
        bad.snakeIndex = index;
        h.runFrames(2);
        EXPECT_FALSE(kit->isShaking()) << index;
    }
}

TEST_F(BombScene, ASmartBombFliesAtTheHeroAndOnlyAnArrowAfterItsFirstContactWindowKnocksItDown) {
    GameObject& hero = h.createObject("hero");
    hero.transform().setPosition({2.5f, 0, 0});
    auto marker = GameObject::createDetached("Target");
    Bomb& b = bomb({0, 0, 0});
    // A long fuse keeps the bomb from exploding during the flight and the hits.
    b.delayExplosion = 60;
    auto& smart = b.gameObject().addComponent<game::SmartBomb>();
    smart.targetMovePreb = marker.get();
    h.runFrames(1);
    auto markers = gametest::copiesOf("Target");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_NEAR(markers[0]->transform().position().x, 3, 1e-4);
    h.runFor(1);
    EXPECT_NEAR(b.transform().position().x, 1, 0.05);  // 1 unit per second

    // The arrow and the ball are never placed in the scene. They are passed straight to hitBy(),
    // so no physics contact is involved and the test decides the timing of each hit.
    auto arrow = GameObject::createDetached("Arrow");
    arrow->setTag("arrow");
    smart.hitBy(*arrow, *arrow);  // the first contact only opens the window
    h.runFor(0.3);
    // An arrow 0.3 s after the first contact is still ignored. At 0.45 s the ball is ignored
    // because of its tag, and the arrow then ends the flight.
    smart.hitBy(*arrow, *arrow);
    EXPECT_TRUE(smart.isFlying());
    h.runFor(0.15);
    auto ball = GameObject::createDetached("Ball");
    ball->setTag("Ball");
    smart.hitBy(*ball, *ball);
    EXPECT_TRUE(smart.isFlying());
    smart.hitBy(*arrow, *arrow);
    EXPECT_FALSE(smart.isFlying());
    // The body was kinematic in flight and turns dynamic when knocked down, so physics moves it
    // from then on.
    EXPECT_TRUE(b.getComponent<engine::Rigidbody2D>()->isDynamic());
    h.runFrames(1);
    EXPECT_TRUE(gametest::copiesOf("Target").empty());
}

TEST_F(BombScene, WithoutAHeroASmartBombStaysAndExplodesWhereItIs) {
    Bomb& b = bomb({1, 1, 0});
    auto& smart = b.gameObject().addComponent<game::SmartBomb>();
    h.runFor(0.5);
    EXPECT_FALSE(smart.isFlying());
    EXPECT_NEAR(b.transform().position().x, 1, 1e-4);
    // Half a second has already run, so the usual 1 s fuse has about 0.5 s left: a missing hero
    // does not stop it.
    EXPECT_NEAR(fuseOf(b), 0.5, 0.05);
}

}  // namespace
