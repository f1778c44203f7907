// Fire: sparks burning wooden and glass blocks, the flame facility, what a fire does to what enters it,
// burning stones on blocks and bombs, the automatic volley clock, and grass.
#include <gtest/gtest.h>

#include "engine/object/Instantiate.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/Bomb.h"
#include "game/world/FireControl.h"
#include "game/world/FireStone.h"
#include "game/world/Grass.h"
#include "tests/game/ActorsTestUtil.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;
using game::FireControl;
using game::GlassItem;

namespace stub {
// Stands in for the rocket until the real one is registered: fire only tests for its presence by name.
class Rocket : public engine::Behaviour {};
}  // namespace stub

namespace {

// Looks the name up first, so a real type registered as "Rocket" is used if there is one and the
// stub is registered only when there is none.
engine::Component* addRocket(GameObject& go) {
    if (!engine::TypeRegistry::find("Rocket")) engine::TypeRegistry::ensure<stub::Rocket>();
    return go.addComponent("Rocket");
}

class FireScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Fire", [](engine::Scene&) {});
        hub.build();
        engine::AudioManager::clearHistory();
    }
    // A spark: a small trigger that goes once it set something alight.
    FireControl& spark(engine::Vec3 at) {
        GameObject& go = h.createObject("Spark");
        go.setTag("fire");
        go.transform().setPosition(at);
        // Kept inactive until the collider, the body and DestroyAfterCollision are all set, so
        // that no contact is handled by a half-built spark.
        go.setActive(false);
        auto& body = go.addComponent<engine::Rigidbody2D>();
        // Without gravity the spark stays where the test put it, on top of its target.
        body.setGravityScale(0);
        auto& shape = go.addComponent<engine::CircleCollider2D>();
        shape.setRadius(0.3f);
        shape.setTrigger(true);
        auto& fire = go.addComponent<FireControl>();
        fire.DestroyAfterCollision = true;
        fire.RB2D = &body;
        go.setActive(true);
        return fire;
    }
    // A solid, weightless object that is active from the start. Components a test needs, such as a
    // Bomb, are added afterwards to the live object.
    GameObject& thing(const char* name, const char* tag, engine::Vec3 at) {
        GameObject& go = h.createObject(name);
        go.setTag(tag);
        go.transform().setPosition(at);
        go.addComponent<engine::Rigidbody2D>().setGravityScale(0);
        go.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
        return go;
    }
    gametest::GameHarness h;
    gametest::Hub hub;
};

TEST_F(FireScene, ASparkOnWoodOrGlassSetsItAlightOnceDamagesItLaterAndGoes) {
    // Both blocks start at level 4. One burn costs wood one level (4 to 3) and glass two (4 to 2).
    const std::tuple<const char*, const char*, int> cases[] = {{"Wooden", "block_wood", 3},
                                                               {"Glass", "block_glass", 2}};
    float x = 0;
    for (auto [tag, art, levelAfter] : cases) {
        SCOPED_TRACE(tag);
        GameObject& go = gametest::makeBlock("Block", tag, {x, 0, 0}, 4, true, art);
        Ref<GameObject> fire = &spark({x, 0, 0}).gameObject();
        // Moves the second case 10 units away, out of reach of the first block, which stays in the
        // scene.
        x += 10;
        auto& block = *go.getComponent<GlassItem>();
        // The moment the flame appears is time zero for the waits that follow. The spark is still
        // there at 0.25 s and gone at 0.35 s, and the damage falls between 1.75 s and 1.85 s.
        ASSERT_TRUE(h.runUntil([&] { return gametest::childrenNamedLike(go, "FireBig") > 0; }, 1));
        h.runFor(0.25);
        EXPECT_TRUE(fire);
        h.runFor(0.1);
        EXPECT_FALSE(fire);
        // The spark touched the block for about a third of a second, yet lit only one flame.
        EXPECT_EQ(gametest::childrenNamedLike(go, "FireBig"), 1);
        EXPECT_EQ(block.level(), 4);
        h.runFor(1.4);  // 1.75 s after catching
        EXPECT_EQ(block.level(), 4);
        h.runFor(0.1);
        EXPECT_EQ(block.level(), levelAfter);
    }
}

TEST_F(FireScene, AKilledBlockIsNotBurnedAgain) {
    GameObject& go = gametest::makeBlock("Block", "Wooden", {0, 0, 0}, 4, false);
    go.getComponent<GlassItem>()->setIsKilled(true);
    Ref<GameObject> fire = &spark({0, 0, 0}).gameObject();
    // Longer than the 1.85 s in which a burn does its damage, so the unchanged level shows that no
    // burn was started. The spark survives too, since it set nothing alight.
    h.runFor(2.5);
    EXPECT_TRUE(fire);
    EXPECT_EQ(gametest::childrenNamedLike(go, "FireBig"), 0);
    EXPECT_EQ(go.getComponent<GlassItem>()->level(), 4);
}

TEST_F(FireScene, FlamesAndSmokeAreNeverDoubledAndFallFreeWhenReleased) {
    GameObject& go = thing("Crate", "Wooden", {1, 2, 0});
    // Each kind of flame or smoke is limited separately: the second SpawnFire adds nothing, while
    // the enemy flame is still added beside the normal one.
    hub.fire->SpawnFire(&go, true);
    hub.fire->SpawnFire(&go, true);
    hub.fire->SpawnSmoke(&go);
    hub.fire->SpawnFireEnemy(&go, false);
    // The name is matched in part, so "(Clone)" is needed here: plain "FireBig" would count the
    // enemy flame as well.
    EXPECT_EQ(gametest::childrenNamedLike(go, "FireBig(Clone)"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(go, "Smoke"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(go, "FireBigEnemy"), 1);
    hub.fire->DetachFireAndSmoke(&go);
    EXPECT_EQ(gametest::childrenNamedLike(go, "Smoke"), 0);
    // The enemy flame's name contains "FireBig", so it is released with the flames.
    EXPECT_EQ(go.transform().childCount(), 0);
    auto flames = gametest::copiesOf("FireBig");
    ASSERT_EQ(flames.size(), 1u);
    // Released flames become root objects and keep their place in the world, here the crate's
    // height of 2.
    EXPECT_EQ(flames[0]->transform().parent(), nullptr);
    EXPECT_NEAR(flames[0]->transform().position().y, 2, 1e-4);
}

// The rocket and the bomb carry the same tag "bomb", so the tag alone does not decide: the Rocket
// component is what makes the fire leave an object alone. The other pairs show a bomb being lit,
// an enemy killed, a slice burned away and the ground putting a spark out.
TEST_F(FireScene, WhatEntersAFireIsHandledByItsTag) {
    // Each pair is apart from the others.
    GameObject& rocket = thing("Rocket", "bomb", {0, 0, 0});
    addRocket(rocket);
    Ref<GameObject> rocketFire = &spark({0, 0, 0}).gameObject();
    Ref<GameObject> rocketRef = &rocket;

    GameObject& bombGo = thing("Bomb", "bomb", {10, 0, 0});
    auto& bomb = bombGo.addComponent<game::Bomb>();
    // A fuse far longer than the test's 1.4 s, so the bomb is seen lit and does not explode among
    // the other pairs.
    bomb.delayExplosion = 60;
    Ref<GameObject> bombFire = &spark({10, 0, 0}).gameObject();

    GameObject& balloonGo = thing("Balloon", "enemy", {20, 0, 0});
    auto& balloon = balloonGo.addComponent<game::BalloonEvil>();
    spark({20, 0, 0});

    GameObject& piece = thing("Piece", "PieceSlice", {30, 0, 0});
    Ref<GameObject> pieceRef = &piece;
    spark({30, 0, 0});

    Ref<GameObject> groundFire = &spark({40, 0, 0}).gameObject();
    thing("Ground", "ground", {40, 0, 0});

    h.runFor(0.2);
    EXPECT_TRUE(bomb.IsActiveBom());
    EXPECT_TRUE(balloon.IsKilled());
    EXPECT_EQ(gametest::childrenNamedLike(balloonGo, "FireBigEnemy"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(piece, "FireBig"), 1);
    // Now 0.4 s in, past the third of a second a spark lasts after its contact. The slice outlives
    // its spark and burns on.
    h.runFor(0.2);
    EXPECT_FALSE(bombFire);
    EXPECT_FALSE(groundFire);
    EXPECT_TRUE(pieceRef);
    h.runFor(1);
    EXPECT_FALSE(pieceRef);  // burned away 1.2 s after it entered
    // The rocket is left alone and so is its fire.
    EXPECT_TRUE(rocketRef);
    EXPECT_TRUE(rocketFire);
    EXPECT_EQ(gametest::childrenNamedLike(rocket, "FireBig"), 0);
}

TEST_F(FireScene, ABurningStoneLightsLiveBombsAndBurnsAwayExplodedOnes) {
    GameObject& stoneGo = h.createObject("Stone");
    stoneGo.setTag("stone");
    // The stone gets no collider, so the hitBy() calls below are its only contacts.
    auto& stone = stoneGo.addComponent<game::FireStone>();

    GameObject& live = thing("Live", "bomb", {10, 0, 0});
    auto& liveBomb = live.addComponent<game::Bomb>();
    stone.hitBy(live);  // before the bomb's own first frame
    EXPECT_TRUE(liveBomb.IsActiveBom());
    // A live bomb has its fuse lit but does not catch fire itself. Flames are for a bomb that has
    // already exploded.
    EXPECT_EQ(gametest::childrenNamedLike(live, "FireBig"), 0);

    GameObject& shell = thing("Shell", "bomb", {20, 0, 0});  // a "bomb" without a bomb: burns away
    Ref<GameObject> shellRef = &shell;
    stone.hitBy(shell);
    EXPECT_EQ(gametest::childrenNamedLike(shell, "FireBig"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(shell, "Smoke"), 1);

    GameObject& spent = thing("Spent", "bomb", {30, 0, 0});
    auto& spentBomb = spent.addComponent<game::Bomb>();
    // With no delay the bomb goes off within the next frames, which gives the stone an exploded
    // bomb to hit.
    spentBomb.delayExplosion = 0;
    // The bomb may be destroyed after its explosion, so the wait and the assertion go through a
    // Ref instead of the plain reference.
    Ref<game::Bomb> spentRef = &spentBomb;
    h.runUntil([&] { return spentRef && spentRef->IsExploer(); }, 1);
    ASSERT_TRUE(spentRef);
    stone.hitBy(spent);
    EXPECT_EQ(gametest::childrenNamedLike(spent, "FireBig"), 1);

    GameObject& rocket = thing("Rocket", "bomb", {40, 0, 0});
    addRocket(rocket);
    stone.hitBy(rocket);
    EXPECT_EQ(gametest::childrenNamedLike(rocket, "FireBig"), 0);

    // The shell burns away soon after this wait. Its flame and smoke are let go beforehand,
    // because children would be destroyed along with it, and so a flame is still found after the
    // shell has gone.
    h.runFor(1.15);
    EXPECT_TRUE(shellRef);
    EXPECT_EQ(shell.transform().childCount(), 0);  // flame and smoke released first
    h.runFor(0.1);
    EXPECT_FALSE(shellRef);
    EXPECT_GE(gametest::copiesOf("FireBig").size(), 1u);
}

TEST_F(FireScene, ABurningStoneBurnsAWoodenBlockOnceWithinItsPause) {
    GameObject& stoneGo = h.createObject("Stone");
    stoneGo.setTag("stone");
    auto& stone = stoneGo.addComponent<game::FireStone>();
    GameObject& go = gametest::makeBlock("Block", "Wooden", {5, 0, 0}, 4, false);
    auto& block = *go.getComponent<GlassItem>();
    h.runFrames(1);
    stone.hitBy(go);
    h.runFor(0.5);
    // This hit comes 0.5 s after the first, within the stone's pause, and must start neither a
    // second flame nor a second burn.
    stone.hitBy(go);
    EXPECT_EQ(gametest::childrenNamedLike(go, "FireBig"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(go, "Smoke"), 1);
    h.runFor(1.4);  // 1.9 s after the first hit
    EXPECT_EQ(block.level(), 3);
    // Now 2.4 s after the first hit. A burn started by the second hit would have done its damage
    // by 0.5 + 1.9 = 2.4 s, so level 3 shows there was only one.
    h.runFor(0.5);
    EXPECT_EQ(block.level(), 3);
}

TEST_F(FireScene, ABurningStoneBurnsOutThreeToFourSecondsAfterItsFirstContact) {
    GameObject& stoneGo = h.createObject("Stone");
    stoneGo.setTag("stone");
    stoneGo.addComponent<engine::Rigidbody2D>().setGravityScale(0);
    auto& stone = stoneGo.addComponent<game::FireStone>();
    Ref<GameObject> ref = &stoneGo;
    // Longer than the longest burning time of 4 s, so a countdown that began at creation would
    // have removed the stone by now.
    h.runFor(5);
    EXPECT_TRUE(ref);  // no contact yet
    EXPECT_FLOAT_EQ(stoneGo.getComponent<engine::Rigidbody2D>()->mass(), 1);
    // The ground is outside the scene, so the stone's first contact happens exactly at the hitBy()
    // call.
    auto ground = GameObject::createDetached("Ground");
    ground->setTag("ground");
    stone.hitBy(*ground);
    // The burning time varies between 3 and 4 s, so the checks stand just outside that range:
    // still there at 2.9 s, gone at 4.1 s.
    h.runFor(2.9);
    EXPECT_TRUE(ref);
    h.runFor(1.2);
    EXPECT_FALSE(ref);
}

TEST_F(FireScene, TheAutomaticClockThrowsVolleysAtTenTwentyOneAndThirtyTwo) {
    // The template stays out of the scene and has no gravity. This pointer owns it, and the torch
    // only borrows it through fireshot.
    auto sparkTemplate = GameObject::createDetached("Ember");
    sparkTemplate->addComponent<engine::Rigidbody2D>().setGravityScale(0);
    GameObject& go = h.createObject("Torch");
    auto& fire = go.addComponent<FireControl>();
    fire.AutoShotFire = true;
    fire.CanShotFire = true;
    fire.fireshot = sparkTemplate.get();
    std::vector<float> at;
    std::vector<size_t> embers;
    int seen = 0;
    // Watches frame by frame and notes the clock and the number of embers whenever the volley
    // count changes. The first volley comes at 10 and the next ones 11 later each, so stopping at
    // 33 takes in the third at 32 and not a fourth at 43.
    while (fire.clock() < 33) {
        h.runFrames(1);
        if (fire.volleys() != seen) {
            seen = fire.volleys();
            at.push_back(fire.clock());
            embers.push_back(gametest::copiesOf("Ember").size());
        }
    }
    ASSERT_EQ(at.size(), 3u);
    const float expected[] = {10, 21, 32};
    // A volley can only be noticed at the end of a frame, hence the small tolerance.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 0.03f) << i;
    for (size_t i = 0; i < embers.size(); ++i) {
        // The counts are running totals, so the embers of one volley are the difference from the
        // count before: totals of 3 and then 7 would mean 4 thrown.
        size_t thrown = embers[i] - (i ? embers[i - 1] : 0);
        EXPECT_GE(thrown, 2u);
        EXPECT_LE(thrown, 4u);
    }
}

TEST_F(FireScene, GrassCatchesFireOnceFromAFireOrABurningStoneAndGoes) {
    auto flame = GameObject::createDetached("GrassFlame");
    auto grassSmoke = GameObject::createDetached("GrassSmoke");
    auto grassAt = [&](float x) -> GameObject& {
        GameObject& go = h.createObject("Grass");
        go.transform().setPosition({x, 0, 0});
        // The grass is activated only after its flame and smoke templates are set, because a
        // contact could need them straight away.
        go.setActive(false);
        auto& shape = go.addComponent<engine::CircleCollider2D>();
        shape.setRadius(0.5f);
        shape.setTrigger(true);
        auto& grass = go.addComponent<game::Grass>();
        grass.fireBig = flame.get();
        grass.smoke = grassSmoke.get();
        go.setActive(true);
        return go;
    };
    Ref<GameObject> lit = &grassAt(0);
    // This object has the tag "fire" but no FireControl, so the tag alone is enough to light the
    // grass.
    thing("Fire", "fire", {0.2f, 0, 0});
    Ref<GameObject> byStone = &grassAt(10);
    thing("Stone", "stone", {10, 0, 0}).addComponent<game::FireStone>();
    Ref<GameObject> plainStone = &grassAt(20);
    // Same tag as the burning stone but without a FireStone, so this grass must stay unlit.
    thing("Rock", "stone", {20, 0, 0});
    h.runFor(0.3);
    EXPECT_EQ(gametest::copiesOf("GrassFlame").size(), 2u);
    EXPECT_EQ(gametest::copiesOf("GrassSmoke").size(), 2u);
    h.runFor(0.6);
    EXPECT_FALSE(lit);
    EXPECT_FALSE(byStone);
    EXPECT_TRUE(plainStone);
    // Still two flames after 0.9 s: the contact that lit the grass went on, yet it was not lit a
    // second time.
    EXPECT_EQ(gametest::copiesOf("GrassFlame").size(), 2u);
}

}  // namespace
