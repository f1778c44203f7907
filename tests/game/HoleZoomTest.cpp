// The slow-motion close-up of an enemy entering a zone, with the camera kit.
#include <gtest/gtest.h>

#include <vector>

#include "GameHarness.h"
#include "engine/kits/camera/CameraKit.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/actors/HoleZoom.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::kits::CameraKit;

namespace {

// The zone is a 2 by 2 trigger at the origin and enemies drop into it from above. The camera kit
// shows what the close-up does to the list of targets, and Time::timeScale() shows the slow
// motion.
class HoleZoomTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    CameraKit* kit = nullptr;
    engine::Camera* camera = nullptr;
    game::HoleZoom* zone = nullptr;
    Transform* player = nullptr;

    void SetUp() override {
        h.loadScene("E1", [this](engine::Scene&) {
            auto& cam = GameObject::create("Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            camera = &cam.addComponent<engine::Camera>();
            kit = &cam.addComponent<CameraKit>();
            player = &GameObject::create("Player").transform();
            auto& z = GameObject::create("Hole");
            z.addComponent<engine::BoxCollider2D>().setSize({2, 2});
            z.getComponent<engine::BoxCollider2D>()->setTrigger(true);
            zone = &z.addComponent<game::HoleZoom>();
        });
        h.runFrames(1);
    }
    // From the default height the enemy's lower edge is at 2.85 and the zone's top at 1, so at 20
    // units a second it enters after about 0.09 s. A larger y keeps it out of the zone for the
    // length of a test.
    Transform& enemy(const char* tag, float y = 3) {
        GameObject& go = h.createObject("Enemy");
        go.setTag(tag);
        go.transform().setPosition({0, y, 0});
        go.addComponent<engine::Rigidbody2D>().setVelocity({0, -20});
        go.addComponent<engine::BoxCollider2D>().setSize({0.3f, 0.3f});
        return go.transform();
    }
};

TEST_F(HoleZoomTest, AnEnemySlowsTheGameForACloseUpAndTheCameraComesBackToItsTarget) {
    kit->addCameraTarget(player);
    Transform& e = enemy("enemy");
    ASSERT_TRUE(h.runUntil([] { return engine::Time::timeScale() < 1; }, 1));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    // During the close-up the enemy replaces the player as the only target, and the zone remembers
    // the player so it can be added back.
    EXPECT_EQ(kit->cameraTargets(), std::vector<Transform*>{&e});
    EXPECT_EQ(zone->previousTarget(), player);
    // The wait is counted in real time: at 0.15 s the close-up is still on, and at 0.25 s its 0.2
    // s are over.
    h.runFor(0.15);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    h.runFor(0.1);  // 0.02 s of game time is 0.2 s real
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The old target is added behind the enemy, which stays in the list.
    EXPECT_EQ(kit->cameraTargets(), (std::vector<Transform*>{&e, player}));
    // The view narrows for the close-up and widens again afterwards.
    h.runFor(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 100);
}

TEST_F(HoleZoomTest, WithoutACameraTargetOrForAnotherTagNothingHappens) {
    enemy("enemy");
    h.runFor(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(kit->cameraTargets().empty());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);

    // Added only now, when the first enemy has fallen some 10 units and left the zone, so the
    // second half tests the tag alone.
    kit->addCameraTarget(player);
    enemy("sheep");
    h.runFor(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(kit->cameraTargets(), std::vector<Transform*>{player});
}

TEST_F(HoleZoomTest, ASecondEnemyDuringTheCloseUpRestartsItRememberingTheFirst) {
    kit->addCameraTarget(player);
    Transform& first = enemy("enemy");
    ASSERT_TRUE(h.runUntil([] { return engine::Time::timeScale() < 1; }, 1));
    h.runFor(0.1);
    // At a tenth of the speed the next physics step is 0.2 s away: the second enemy enters by hand.
    Transform& second = enemy("enemy", 50);
    zone->onTriggerEnter(*second.gameObject().getComponent<engine::BoxCollider2D>());
    EXPECT_EQ(kit->cameraTargets(), std::vector<Transform*>{&second});
    // The zone remembers whatever the camera followed at that moment, which was the first enemy
    // and no longer the player.
    EXPECT_EQ(zone->previousTarget(), &first);
    // Now 0.25 s after the first enemy, past the 0.2 s at which its close-up would have ended.
    h.runFor(0.15);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);  // the first restore was stopped
    h.runFor(0.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The player does not come back, since the second close-up had only the first enemy to
    // restore.
    EXPECT_EQ(kit->cameraTargets(), (std::vector<Transform*>{&second, &first}));
}

}  // namespace
