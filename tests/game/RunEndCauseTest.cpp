// Why a run ended: a level saw that kills a sheep slows the game and closes the camera in on the sheep and
// the saw, with a marker over the saw; then the view and the speed come back, and the results panel names
// the cause. A new run forgets the cause.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "engine/object/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/actors/DeathCloseUp.h"
#include "game/actors/SawBullet.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"
#include "game/level/WinPanel.h"

using engine::GameObject;
using engine::Time;
using game::MainScript;

namespace {

class RunEndCause : public ::testing::Test {
protected:
    gametest::GameHarness h;
    engine::Camera* camera = nullptr;
    game::DeathCloseUp* closeUp = nullptr;
    game::Sheep* sheep = nullptr;
    GameObject* saw = nullptr;
    GameObject* panel = nullptr;
    engine::ui::Text* cause = nullptr;
    GameObject* marker = nullptr;

    void SetUp() override {
        h.loadScene("RunEndCauseScene", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            auto& cam = GameObject::create("Main Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            camera = &cam.addComponent<engine::Camera>();
            marker = &GameObject::create("Marker");
            marker->addComponent<engine::SpriteRenderer>();
            marker->setActive(false);
            auto& canvas = GameObject::create("UICanvas");
            panel = &GameObject::create("WinPanel", &canvas.transform());
            panel->setActive(false);
            auto& wp = panel->addComponent<game::WinPanel>();
            cause = &GameObject::create("Cause", &panel->transform()).addComponent<engine::ui::Text>();
            wp.txtCause = cause;
            auto& gm = GameObject::create("GameManager");
            auto& ms = gm.addComponent<MainScript>();
            ms.winPanel = &wp;
            closeUp = &gm.addComponent<game::DeathCloseUp>();
            closeUp->marker = marker;

            auto& s = GameObject::create("Sheep");
            s.setTag("sheep");
            s.transform().setPosition({1.5f, -2, 0});
            s.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Kinematic);
            s.addComponent<engine::CircleCollider2D>().setRadius(0.3f);
            sheep = &s.addComponent<game::Sheep>();
            // A level saw just left of the sheep, flying at it.
            saw = &GameObject::create("LevelSaw");
            saw->setTag("saw");
            saw->transform().setPosition({0.6f, -2, 0});
            auto& rb = saw->addComponent<engine::Rigidbody2D>();
            rb.setGravityScale(0);
            rb.setVelocity({6, 0});
            saw->addComponent<engine::CircleCollider2D>().setRadius(0.25f);
            saw->addComponent<game::SawBullet>();
        });
        h.runFrames(1);
        auto* ms = GameObject::find("GameManager")->getComponent<MainScript>();
        ms->StartGame();
    }
};

TEST_F(RunEndCause, TheDeathIsShownCloseUpAndThePanelNamesTheSaw) {
    ASSERT_TRUE(h.runUntil([&] { return sheep->ISDie(); }, 60));
    h.runFrames(20);  // a third of a second of real time: zoomed in
    EXPECT_TRUE(closeUp->isShowing());
    EXPECT_FLOAT_EQ(Time::timeScale(), closeUp->slowTimeScale);
    EXPECT_NEAR(camera->orthographicSize, closeUp->closeSize, 1e-3);
    // The view has moved from the middle towards the sheep (right and down) and both are in it.
    const engine::Vec3 c = camera->transform().position();
    EXPECT_GT(c.x, 0.5f);
    EXPECT_LT(c.y, -1.0f);
    EXPECT_LT(std::abs(c.x - sheep->transform().position().x), closeUp->closeSize * 9 / 16);
    EXPECT_EQ(game::runState().endCause, "results.cause.saw");
    EXPECT_EQ(sheep->killer(), saw);
    // The marker was copied over the saw.
    int markers = 0;
    GameObject::forEachObject([&](GameObject& go) {
        if (&go != marker && go.name().find("Marker") != std::string::npos) ++markers;
    });
    EXPECT_EQ(markers, 1);

    // After the close-up the camera is back where it was and the game runs at full speed again.
    h.runFrames(int((closeUp->holdSeconds + 0.5) * 60));
    EXPECT_FALSE(closeUp->isShowing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-3);
    EXPECT_NEAR(camera->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(camera->transform().position().y, 0, 1e-3);

    ASSERT_TRUE(h.runUntil([&] { return panel->activeSelf(); }, 600));
    EXPECT_EQ(cause->text(), "A saw hit a sheep");
}

TEST_F(RunEndCause, ANewRunForgetsTheCauseAndShowsTheNextDeathAgain) {
    ASSERT_TRUE(h.runUntil([&] { return panel->activeSelf(); }, 900));
    EXPECT_EQ(game::runState().endCause, "results.cause.saw");
    panel->setActive(false);
    game::EventManager::TriggerEvent("StartGame", nullptr);
    h.runFrames(130);  // the run starts 2 s after the retry
    ASSERT_FALSE(game::runState().isWin);
    EXPECT_EQ(game::runState().endCause, "");
    // A sheep killed by something unnamed shows the close-up on the sheep alone and no cause line.
    auto& other = GameObject::create("Sheep2");
    other.setTag("sheep");
    other.transform().setPosition({-1, 1, 0});
    auto& s2 = other.addComponent<game::Sheep>();
    h.runFrames(1);
    s2.forceDie();
    h.runFrames(20);
    EXPECT_TRUE(closeUp->isShowing());
    ASSERT_TRUE(h.runUntil([&] { return panel->activeSelf(); }, 900));
    EXPECT_EQ(cause->text(), "");
}

}  // namespace
