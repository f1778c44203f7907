// Sheep (bump reaction, death), the exit zone, the vertical guard and the arrow-shot carrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ActorsTestUtil.h"
#include "GameHarness.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenAnimation.h"
#include "game/actors/AutoDestroyZone.h"
#include "game/actors/BallonSheepMove.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/DestroyOutCamera.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using game::Sheep;

namespace {

// Compares whole entries, so counting "sheep" does not pick up "play:sheep die". The history is
// cleared in SetUp(), so the count covers the test alone.
int played(const std::string& sound) {
    const auto& h = engine::AudioManager::history();
    return int(std::count(h.begin(), h.end(), "play:" + sound));
}

// Tells whether the balloon on its object was dead when the object went.
class DeathWitness : public engine::Behaviour {
public:
    Ref<game::BalloonEvil> balloon;
    // Points at a variable of the test, because the witness itself is gone by the time the result
    // is read.
    bool* killedWhenRemoved = nullptr;
    // Asks at the moment of removal, the last at which the balloon can still answer. If the
    // balloon is already gone, the Ref is empty and the result is false.
    void onDestroy() override {
        if (killedWhenRemoved) *killedWhenRemoved = balloon && balloon->IsKilled();
    }
};

class ActorScene : public ::testing::Test {
protected:
    gametest::GameHarness h;
    gametest::EventCounter* passes = nullptr;
    gametest::EventCounter* stops = nullptr;

    void SetUp() override {
        h.loadScene("E1", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            auto& counters = GameObject::create("Counters");
            // Both counters sit on one object and each listens to a single event, so passes and
            // stops are counted apart.
            passes = &counters.addComponent<gametest::EventCounter>();
            passes->listen("PassSheep");
            stops = &counters.addComponent<gametest::EventCounter>();
            stops->listen("StopGame");
        });
        h.runFrames(1);
        // Drops what loading the scene and the first frame may have played, so the sound counts
        // start at zero.
        engine::AudioManager::clearHistory();
    }

    GameObject& body(const std::string& name, const std::string& tag, Vec3 at, float size = 0.5f,
                     float gravity = 0, bool isStatic = false) {
        return gametest::body(name, tag, at, size, gravity, isStatic);
    }
    // A static trigger two units wide around the origin: it reports what overlaps it but pushes
    // nothing away. A body placed at y = 0.5 starts inside it.
    GameObject& zone() {
        GameObject& go = body("ExitZone", "Untagged", {0, 0, 0}, 2, 0, true);
        go.getComponent<engine::BoxCollider2D>()->setTrigger(true);
        go.addComponent<game::AutoDestroyZone>();
        return go;
    }
    // Weightless by default, so a sheep stays where a test puts it; the bump tests pass a gravity
    // of 1 to let it fall.
    Sheep& sheep(Vec3 at, float gravity = 0) {
        return body("Sheep", "sheep", at, 0.5f, gravity).addComponent<Sheep>();
    }
};

// ---- exit zone --------------------------------------------------------------------------------------

struct ZoneCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* tag;
    bool withSheep;
    bool dead;
    int passes;
    bool destroyed;
};

class ExitZone : public ActorScene, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ExitZone, CountsLivingSheepAndRemovesWhatEntersExceptWaterAndDeadSheep) {
    const ZoneCase& c = GetParam();
    zone();
    // A Ref turns false once its object is destroyed, so the removal can be checked without
    // touching freed memory.
    Ref<GameObject> entering = &body("Entering", c.tag, {0, 0.5f, 0});
    if (c.withSheep) {
        auto& s = entering->addComponent<Sheep>();
        // Killed before the first frame, so the zone never meets it alive.
        if (c.dead) s.forceDie();
    }
    h.runFrames(3);
    EXPECT_EQ(passes->count, c.passes);
    EXPECT_EQ(!entering, c.destroyed);
    h.runFrames(30);  // staying in the zone counts nothing more
    EXPECT_EQ(passes->count, c.passes);
}

// The tag alone is not enough for a pass: an object tagged "sheep" without the Sheep component is
// neither counted nor removed. A ball is removed without counting, while water and dead sheep
// stay.
INSTANTIATE_TEST_SUITE_P(Entering, ExitZone,
                         ::testing::Values(ZoneCase{"LivingSheep", "sheep", true, false, 1, true},
                                           ZoneCase{"DeadSheep", "sheep", true, true, 0, false},
                                           ZoneCase{"SheepTagWithoutSheep", "sheep", false, false, 0, false},
                                           ZoneCase{"Water", "water", false, false, 0, false},
                                           ZoneCase{"Ball", "Ball", false, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorScene, ABalloonBodyInTheExitZoneKillsItsBalloonAndGoesItself) {
    zone();
    GameObject& root = h.createObject("Balloon");
    root.setTag("enemy");
    // The root stands at x = 5, outside the zone, so only the body part can set the zone off.
    root.transform().setPosition({5, 0.5f, 0});
    auto& balloon = root.addComponent<game::BalloonEvil>();
    GameObject& part = h.createObject("Body", &root.transform());
    part.setTag("enemy body");
    part.addComponent<engine::Rigidbody2D>().setGravityScale(0);
    part.addComponent<engine::BoxCollider2D>().setSize({0.5f, 0.5f});
    // A world position set after parenting, so the part lies in the zone although its parent is 5
    // units away.
    part.transform().setPosition({0, 0.5f, 0});
    Ref<GameObject> partRef = &part;
    Ref<GameObject> rootRef = &root;
    h.runFrames(3);
    EXPECT_TRUE(balloon.IsKilled());
    EXPECT_FALSE(partRef);
    EXPECT_TRUE(rootRef);  // the dead balloon stays, to fall under physics

    // A balloon root itself is killed and removed.
    GameObject& whole = body("Balloon2", "enemy", {0, -0.5f, 0});
    auto& witness = whole.addComponent<DeathWitness>();
    witness.balloon = &whole.addComponent<game::BalloonEvil>();
    bool killedWhenRemoved = false;
    witness.killedWhenRemoved = &killedWhenRemoved;
    Ref<GameObject> wholeRef = &whole;
    // The balloon is gone after these frames and can't be asked whether it was killed, so the
    // answer comes from the witness.
    h.runFrames(3);
    EXPECT_FALSE(wholeRef);
    EXPECT_TRUE(killedWhenRemoved);
}

// ---- bump reaction ----------------------------------------------------------------------------------

struct BumpCase {
    const char* name;
    bool skeleton;
    bool hard;            // impact force of at least 3
    bool bumpingAfter2s;  // still ignoring contacts 2 s later
};

class BumpReArm : public ActorScene, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(BumpReArm, ReArmsAfter2SecondsWithASkeletonOrAHardHitOnly) {
    const BumpCase& c = GetParam();
    body("Floor", "Untagged", {0, -1, 0}, 1, 0, true);
    // The floor's top is at -0.5 and a sheep reaches 0.25 down. At -0.24 it starts 0.01 above the
    // floor and lands softly; at 0.2 it starts 0.45 above it, leaving room for the fast fall set
    // below.
    Sheep& s = sheep({0, c.hard ? 0.2f : -0.24f, 0}, 1);
    engine::SkeletonAnimation* skeleton = nullptr;
    if (c.skeleton) {
        skeleton = &s.gameObject().addComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData = engine::Resources::load<engine::SkeletonData>("skeletons/sheep");
        ASSERT_TRUE(skeleton->skeletonData);
        s.spine = skeleton;
    }
    if (c.hard) s.getComponent<engine::Rigidbody2D>()->setVelocity({0, -10});
    // Waits for the contact itself, so the times that follow count from the bump and not from the
    // start of the fall.
    ASSERT_TRUE(h.runUntil([&] { return s.isBumping(); }, 1));
    EXPECT_EQ(played("sheep"), 1);
    if (skeleton) {
        EXPECT_EQ(skeleton->currentAnimation(), "stand2");
    }
    // The two waits bracket the 2 s limit: still flinching at 1.9 s, and at 2.1 s armed again
    // where the case says so.
    h.runFor(1.9);
    EXPECT_TRUE(s.isBumping());
    h.runFor(0.2);
    EXPECT_EQ(s.isBumping(), c.bumpingAfter2s);
    if (skeleton) {
        // The flinch "stand2" has given way to the looping "stand". Both skeleton cases reach
        // this, however soft the hit.
        EXPECT_EQ(skeleton->currentAnimation(), "stand");
        EXPECT_TRUE(skeleton->loop);
    }
    EXPECT_EQ(played("sheep"), 1);  // resting on the floor is no new contact
}

// Either a skeleton or a hard hit is enough to re-arm. Only the soft hit without a skeleton has
// neither, so only that sheep goes on ignoring contacts.
INSTANTIATE_TEST_SUITE_P(Hits, BumpReArm,
                         ::testing::Values(BumpCase{"SoftWithoutSkeleton", false, false, true},
                                           BumpCase{"HardWithoutSkeleton", false, true, false},
                                           BumpCase{"SoftWithSkeleton", true, false, false},
                                           BumpCase{"HardWithSkeleton", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorScene, GroundIsIgnoredUnlessAllowedAndASecondContactWithin2SecondsIsIgnored) {
    body("Ground", "ground", {0, -1, 0}, 1, 0, true);
    Sheep& onGround = sheep({0, -0.24f, 0}, 1);
    h.runFor(1);
    EXPECT_FALSE(onGround.isBumping());
    EXPECT_EQ(played("sheep"), 0);

    // Placed 5 units away so that the first sheep and its ground play no part. The count is still
    // 0 here, so the one sound below belongs to the second sheep.
    body("Ground2", "ground", {5, -1, 0}, 1, 0, true);
    Sheep& allowed = sheep({5, -0.24f, 0}, 1);
    allowed.isAllowGroundHit = true;
    h.runFor(0.5);
    EXPECT_TRUE(allowed.isBumping());
    EXPECT_EQ(played("sheep"), 1);
    // A ball lands on it while it still flinches: nothing.
    body("Ball", "Ball", {5, 0.5f, 0}, 0.3f, 1);
    // Ends at most 1.5 s after the second sheep was set down, so the ball's contact falls within
    // its 2 s of flinching.
    h.runFor(1);
    EXPECT_EQ(played("sheep"), 1);
}

// ---- death ------------------------------------------------------------------------------------------

TEST_F(ActorScene, ASheepThatCannotDieStaysSilentAndADeadSheepDiesOnce) {
    Sheep& tough = sheep({0, 0, 0});
    // Holds even against forceDie(): no death, no sound and no "StopGame".
    tough.canDie = false;
    tough.forceDie();
    EXPECT_FALSE(tough.ISDie());
    EXPECT_EQ(played("sheep die"), 0);
    EXPECT_EQ(stops->count, 0);

    Sheep& s = sheep({3, 0, 0});
    s.forceDie();
    s.forceDie();
    EXPECT_TRUE(s.ISDie());
    EXPECT_EQ(played("sheep die"), 1);
    // The second call must change nothing, since another "StopGame" would end the run twice. The
    // event names the sheep's own object as its sender.
    EXPECT_EQ(stops->count, 1);
    EXPECT_EQ(stops->lastSender.get(), &s.gameObject());
    s.vacham(true);  // a dead sheep still flinches, silently
    EXPECT_EQ(played("sheep"), 0);
}

TEST_F(ActorScene, TheNextRunTakesAwayTheDeadAndKeepsTheLiving) {
    // A dead sheep left in a drain's throat would plug it for every run after: the retry clears it.
    Ref<GameObject> dead = &sheep({0, 0, 0}).gameObject();
    Ref<GameObject> living = &sheep({3, 0, 0}).gameObject();
    dead->getComponent<Sheep>()->forceDie();
    h.runFrames(2);
    ASSERT_TRUE(dead);  // the dead stay while the run's end shows
    // Starting a run is what clears the dead, so the event alone is triggered here, without
    // reloading the scene. The removal gets two frames.
    game::EventManager::TriggerEvent("StartGame", nullptr);
    h.runFrames(2);
    EXPECT_FALSE(dead);
    EXPECT_TRUE(living);
}

TEST_F(ActorScene, TheDeathEffectRisesAndGoesLeavingItsQuestionMarksBehind) {
    // Keeps the prefab alive for the whole test: the sheep receives only a plain pointer to it.
    auto effect = gametest::prefab(R"({ "name": "Puff", "scale": [2, 2, 1], "children": [
        { "name": "Question", "position": [0.5, 0] }, { "name": "Smoke" } ] })");
    Sheep& s = sheep({0, 0, 0});
    GameObject& center = h.createObject("Center", &s.transform());
    // The sheep stands at the origin, so this local offset is also the world position (1, 2) where
    // the effect must appear.
    center.transform().setLocalPosition({1, 2, 0});
    GameObject& face = h.createObject("DieFace", &s.transform());
    face.setActive(false);
    s.centerPos = &center.transform();
    s.dieEffect = effect.get();
    s.dieFace = &face;
    s.forceDie();
    EXPECT_TRUE(face.activeSelf());
    auto puffs = gametest::copiesOf("Puff");
    ASSERT_EQ(puffs.size(), 1u);
    Ref<GameObject> puff = puffs[0];
    EXPECT_EQ(puff->transform().position(), (Vec3{1, 2, 0}));
    // The effect starts at a tenth of the prefab's scale of 2 and must be back at 2 by 0.55 s.
    EXPECT_FLOAT_EQ(puff->transform().localScale().x, 0.2f);
    EXPECT_EQ(puff->transform().childCount(), 1);  // only the smoke stays with it
    // The question mark is cut loose from the effect and has no parent, which is why it outlives
    // the puff and stays where it was.
    Ref<GameObject> question = GameObject::find("Question");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->transform().parent(), nullptr);
    Vec3 left = question->transform().position();
    h.runFor(0.55);
    EXPECT_FLOAT_EQ(puff->transform().localScale().x, 2);
    // After 0.55 s the rise is 0.5 x 0.55 = 0.275 above the start at 2. The tolerance of 0.03
    // allows 0.06 s of frame timing.
    EXPECT_NEAR(puff->transform().position().y, 2.275f, 0.03f);  // linear rise of 0.5 over 1 s
    // Brings the total to 1.05 s, just past the 1 s the effect lasts.
    h.runFor(0.5);
    EXPECT_FALSE(puff);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->transform().position(), left);
}

// ---- guards -----------------------------------------------------------------------------------------

struct GuardCase {
    float yMin, yMax, y;
    bool destroyed;
};

class VerticalGuard : public ActorScene, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(VerticalGuard, RemovesOnlyOutsideItsBounds) {
    GameObject& go = h.createObject("Thing");
    go.transform().setPosition({0, GetParam().y, 0});
    auto& guard = go.addComponent<game::DestroyOutCamera>();
    // The bounds are set after the component is added but before the first frame, and that one
    // frame must be enough for it to act.
    guard.y_min = GetParam().yMin;
    guard.y_max = GetParam().yMax;
    Ref<GameObject> ref = &go;
    h.runFrames(1);
    EXPECT_EQ(!ref, GetParam().destroyed);
}

// The lower bound applies in each case, but the upper one only when it is above zero: with 0 or -1
// an object at 100 stays, while with 6 it goes at 6.1 and stays at 5.9.
INSTANTIATE_TEST_SUITE_P(Bounds, VerticalGuard,
                         ::testing::Values(GuardCase{-5, 0, -5.1f, true}, GuardCase{-5, 0, -4.9f, false},
                                           GuardCase{-5, 0, 100, false},  // y_max 0: no upper bound
                                           GuardCase{-5, -1, 100, false}, GuardCase{-5, 6, 6.1f, true},
                                           GuardCase{-5, 6, 5.9f, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ActorScene, TheCarrierGoesOnlyWhenAnArrowEntersIt) {
    GameObject& carrier = body("Carrier", "Untagged", {0, 0, 0}, 1, 0, true);
    carrier.getComponent<engine::BoxCollider2D>()->setTrigger(true);
    auto& tween = carrier.addComponent<engine::TweenAnimation>();
    tween.endValueV3 = {0, 10, 0};
    // Ten units over 100 s is slow enough that the carrier is still close to the origin when the
    // ball and the arrow are placed.
    tween.duration = 100;
    auto& move = carrier.addComponent<game::BallonSheepMove>();
    move.da = &tween;
    Ref<GameObject> ref = &carrier;
    // Overlaps the carrier just as the arrow does later, so the tag is what makes the difference.
    body("Ball", "Ball", {0, 0, 0}, 0.2f);
    h.runFrames(3);
    EXPECT_TRUE(ref);
    // Placed at the carrier's present position, since the tween may have moved it during the
    // frames before.
    body("Arrow", "arrow", carrier.transform().position(), 0.2f);
    h.runFrames(3);
    EXPECT_FALSE(ref);
}

}  // namespace
