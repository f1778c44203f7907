// Launchers: throw schedule, the draws while sheep are allowed, forces, rotations and the end of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ActorsTestUtil.h"
#include "GameHarness.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/EventManager.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"
#include "game/level/ShotBallMachine.h"

using engine::GameObject;
using engine::Rigidbody2D;
using game::MainScript;
using game::ShotBallMachine;

namespace {

// Objects of the scene whose name is the template's copy name.
std::vector<GameObject*> copiesOf(const std::string& templateName) {
    std::vector<GameObject*> out;
    GameObject::forEachObject([&](GameObject& go) {
        if (go.name() == templateName + "(Clone)") out.push_back(&go);
    });
    return out;
}

class SwampCounter : public engine::Behaviour {
public:
    int count = 0;
    void onEnable() override { game::EventManager::StartListening("SwampSheep", this, &SwampCounter::heard); }
    void onDisable() override { game::EventManager::StopListening("SwampSheep", this, &SwampCounter::heard); }
    void heard(GameObject*, const game::EventText&, const game::EventText&) { ++count; }
};

class LauncherTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    std::unique_ptr<GameObject> ball = GameObject::createDetached("Ball");
    std::unique_ptr<GameObject> sheep = GameObject::createDetached("Sheep");
    std::unique_ptr<GameObject> cracker = GameObject::createDetached("Cracker");
    ShotBallMachine* launcher = nullptr;
    SwampCounter* swamps = nullptr;

    void SetUp() override {
        sheep->addComponent<Rigidbody2D>();
        cracker->addComponent<Rigidbody2D>();
        // A run is in progress and nothing blocks sheep unless a test says so.
        game::runState().isWin = false;
        game::runState().canSwampSheep = false;
    }

    // A launcher at `x` with the given force range; its warm-up (at most 2 s) is run through.
    void makeLauncher(float x, float power, float delay = 0.001f, float powermin = 0) {
        h.loadScene("E1", [&](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            swamps = &GameObject::create("Swamps").addComponent<SwampCounter>();
            auto& go = GameObject::create("Launcher");
            go.transform().setPosition({x, 4, 0});
            launcher = &go.addComponent<ShotBallMachine>();
            launcher->ball = ball.get();
            launcher->sheepPrelad = sheep.get();
            launcher->fireCrakePrelab = cracker.get();
            launcher->power = power;
            launcher->powermin = powermin;
            launcher->timeDelayShot = delay;
        });
        ASSERT_TRUE(h.runUntil([&] { return launcher->isThrowing(); }, 2.1));
    }
    int thrown() const {
        return int(copiesOf("Ball").size() + copiesOf("Sheep").size() + copiesOf("Cracker").size());
    }
};

TEST_F(LauncherTest, AnIntervalShorterThanAFrameThrowsOncePerFrame) {
    makeLauncher(0, 100, 0.001f);
    int before = thrown();
    for (int frame = 1; frame <= 30; ++frame) {
        h.runFrames(1);
        EXPECT_EQ(thrown(), before + frame);
    }
}

TEST_F(LauncherTest, AnIntervalLongerThanAFrameKeepsItsPaceInLevelTime) {
    makeLauncher(0, 100, 0.25f);
    int before = thrown();
    h.runFor(5);
    EXPECT_NEAR(thrown() - before, 20, 1);
}

struct DirectionCase {
    const char* name;
    float power;
    int sign;  // of every thrown thing's horizontal speed
};

class LauncherDirection : public LauncherTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(LauncherDirection, SheepAndFireCrackersAreOneThrowInTwentyEachAndFlyTheWayThePowerPoints) {
    game::runState().canSwampSheep = true;
    // Weightless, so forty seconds of falling never reach the physics speed cap, which would scale the
    // sideways speed down too.
    sheep->getComponent<Rigidbody2D>()->setGravityScale(0);
    cracker->getComponent<Rigidbody2D>()->setGravityScale(0);
    makeLauncher(0, GetParam().power);
    h.runFrames(2400);  // one throw a frame
    auto sheepThrown = copiesOf("Sheep");
    auto crackers = copiesOf("Cracker");
    // A seeded run of about 2,400 draws: 1 in 20 gives 0.05 each, well clear of 1 in 12 (0.083) and
    // 1 in 30 (0.033).
    double throws = thrown();
    EXPECT_NEAR(double(sheepThrown.size()) / throws, 0.05, 0.01) << sheepThrown.size() << " of " << throws;
    EXPECT_NEAR(double(crackers.size()) / throws, 0.05, 0.01) << crackers.size() << " of " << throws;
    EXPECT_EQ(swamps->count, int(sheepThrown.size()));
    h.runFrames(2);  // the last throws' forces act in the next physics step
    // A force acts for one step only: dv = F * 0.02 / m with F drawn evenly from 0 to 3 * power for a
    // sheep (mass 1) and from 0 to power for a fire cracker (mass 1): every speed points the power's
    // way, none exceeds the top of the draw, and they average half of it.
    struct Kind {
        const std::vector<GameObject*>* thrown;
        float top;
    };
    for (Kind kind : {Kind{&sheepThrown, 3 * std::abs(GetParam().power) * 0.02f},
                      Kind{&crackers, std::abs(GetParam().power) * 0.02f}}) {
        double sum = 0;
        for (GameObject* go : *kind.thrown) {
            float vx = go->getComponent<Rigidbody2D>()->velocity().x;
            EXPECT_GE(vx * GetParam().sign, 0) << go->name() << " vx " << vx;
            EXPECT_LE(std::abs(vx), kind.top + 1e-3f) << go->name();
            sum += std::abs(vx);
        }
        ASSERT_FALSE(kind.thrown->empty());
        EXPECT_NEAR(sum / double(kind.thrown->size()), kind.top / 2, kind.top * 0.1) << "mean speed";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, LauncherDirection,
                         ::testing::Values(DirectionCase{"left", 120, +1}, DirectionCase{"right", -120, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, WhileSheepAreBlockedEveryThrowIsTheRegularItem) {
    makeLauncher(0, 100);
    h.runFrames(300);
    EXPECT_TRUE(copiesOf("Sheep").empty());
    EXPECT_TRUE(copiesOf("Cracker").empty());
    EXPECT_EQ(swamps->count, 0);
}

TEST_F(LauncherTest, RopeItemsLeaveAtExactly180DegreesOthersAtWholeRandomDegrees) {
    ball->setTag("rope");
    makeLauncher(0, 100);
    h.runFrames(20);
    for (GameObject* go : copiesOf("Ball")) EXPECT_EQ(go->transform().eulerAngles().z, 180.0f);

    ball->setTag("Untagged");
    makeLauncher(0, 100);
    h.runFrames(40);
    std::set<float> angles;
    for (GameObject* go : copiesOf("Ball")) {
        float z = go->transform().eulerAngles().z;
        EXPECT_EQ(z, std::floor(z));
        EXPECT_GE(z, 0);
        EXPECT_LE(z, 359);
        angles.insert(z);
    }
    EXPECT_GT(angles.size(), 20u);
}

TEST_F(LauncherTest, AMultiBlockItemPushesEachTaggedBlockWithItsOwnForce) {
    auto body = [](const char* name, const char* tag) {
        return std::string(R"({ "name": ")") + name + R"(", "tag": ")" + tag +
               R"(", "components": [ { "type": "Rigidbody2D", "gravityScale": 0 } ] })";
    };
    ball = gametest::prefab(
        R"({ "name": "Ball", "components": [ { "type": "Rigidbody2D", "gravityScale": 0 } ],
        "children": [ )" +
        body("Wooden", "Wooden") + "," + body("stone", "stone") + "," + body("Metal", "Metal") + "," +
        body("Glass", "Glass") + "," + body("Untagged", "Untagged") +
        R"(, { "name": "WoodenWithoutBody", "tag": "Wooden" } ] })");
    // A huge interval: exactly one item is thrown.
    makeLauncher(0, 100, 1000, -100);
    h.runFrames(3);
    auto items = gametest::copiesOf("Ball");
    ASSERT_EQ(items.size(), 1u);
    engine::Transform& tr = items[0]->transform();
    std::set<float> speeds;
    auto vx = [](GameObject& go) { return go.getComponent<Rigidbody2D>()->velocity().x; };
    speeds.insert(vx(*items[0]));
    for (const char* tag : {"Wooden", "stone", "Metal", "Glass"}) {
        float v = vx(tr.find(tag)->gameObject());
        EXPECT_NE(v, 0) << tag;
        speeds.insert(v);
    }
    EXPECT_EQ(speeds.size(), 5u);  // five separate draws
    EXPECT_EQ(vx(tr.find("Untagged")->gameObject()), 0);
}

TEST_F(LauncherTest, ALauncherThatSawARunEndNeverThrowsAgain) {
    makeLauncher(0, 100, 0.1f);
    h.runFrames(30);
    EXPECT_GT(thrown(), 0);
    game::runState().isWin = true;
    h.runFor(0.2);
    EXPECT_FALSE(launcher->isThrowing());
    int after = thrown();
    game::runState().isWin = false;  // the next run starts before this launcher is retired
    h.runFor(3);
    EXPECT_EQ(thrown(), after);
}

TEST_F(LauncherTest, ARetiredLauncherStaysStoppedEvenWhenRetiredDuringItsWarmUp) {
    h.loadScene("E1", [&](engine::Scene&) {
        auto& go = GameObject::create("Launcher");
        launcher = &go.addComponent<ShotBallMachine>();
        launcher->ball = ball.get();
    });
    h.runFrames(1);
    launcher->Stop();
    h.runFor(3);
    EXPECT_FALSE(launcher->isThrowing());
    EXPECT_EQ(thrown(), 0);
}

}  // namespace
