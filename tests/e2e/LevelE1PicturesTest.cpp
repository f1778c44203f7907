// Pictures of level E1 drawn headless from the real scene and prefabs, for the README (e1_*.png in
// the pictures folder, PicturesDir.h): a flying saw chipping a plank wedged in the drain, a sheep's death and the results
// panel after it, a bomb's blast
// with its shake as a strip of frames, and the top of the screen with two launcher pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../game/ActorsTestUtil.h"
#include "../game/GameHarness.h"
#include "PicturesDir.h"
#include "engine/kits/camera/CameraKit.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "game/level/WinPanel.h"
#include "game/world/GlassItem.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kSawUfo = 0, kBladeUfo = 1;

class E1Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::HarnessOptions options;
        options.seed = 4;
        h_ = std::make_unique<gametest::GameHarness>(options);
    }
    void load(int weapon) {
        game::Progress::saveBool(game::StoreKeys::weaponLocked(weapon), false);  // bought
        engine::Settings::setInt(game::StoreKeys::WEAPON, weapon);
        ASSERT_TRUE(h_->loadScene("E1"));
        h_->runFrames(1);
        // As after the player's tap: the start overlay is gone.
        if (GameObject* overlay = GameObject::find("UICanvas/TapToStart")) overlay->setActive(false);
    }
    GameObject& spawn(const std::string& prefab, Vec3 at, float degrees = 0) {
        GameObject* original = engine::Resources::loadPrefab(prefab);
        EXPECT_NE(original, nullptr) << prefab;
        GameObject& copy = engine::instantiate(*original, at, Vec3{0, 0, degrees});
        h_->runFrames(1);
        return copy;
    }
    void runSeconds(double seconds) { h_->runFrames(int(std::lround(seconds / h_->frameTime()))); }
    void shoot(const std::string& name, engine::Rect rect = {0, 0, 720, 1280}) {
        auto shot = engine::Screen::readPixels(rect);
        ASSERT_TRUE(shot);
        ASSERT_TRUE(shot->savePNG(testpictures::picture("e1_" + name + ".png")));
    }

    std::unique_ptr<gametest::GameHarness> h_;
};

// The saw UFO holds its left gun just right of a plank wedged across the throat: its saw crosses the plank
// in sparks and wood dust, and the plank cracks.
TEST_F(E1Pictures, ASawChipsAPlankInTheDrain) {
    load(kSawUfo);
    GameObject* ufo = GameObject::findWithTag("Player");
    ASSERT_NE(ufo, nullptr);
    ufo->transform().setPosition({0, 0.4f, 0});
    GameObject& plank = spawn("Items/WoodPlank", {0, -2.3f, 0});
    runSeconds(1);
    // The guns fire on their own rhythm: the left one, 0.95 left of the UFO's centre, fires outwards.
    game::EventManager::TriggerEvent("CreateWeapon");
    h_->runFrames(1);
    ufo = GameObject::findWithTag("Player");
    ufo->transform().setPosition({1.1f, -2.2f, 0});
    runSeconds(0.52);
    shoot("hit");
    auto* block = plank.getComponent<game::GlassItem>();
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block->level(), 4);
}

// A flying saw reaches a sheep sliding down the bank: the sheep shows its death face, its soul rises in a
// puff of wool.
TEST_F(E1Pictures, ASheepsDeath) {
    load(kBladeUfo);
    GameObject::findWithTag("Player")->transform().setPosition({0, 0.4f, 0});
    GameObject& sheep = spawn("Level/Sheep", {-1.0f, -1.7f, 0});
    sheep.getComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Kinematic);
    GameObject& saw = spawn("Level/FlyingSaw", {-0.6f, -1.7f, 0});
    saw.getComponent<engine::Rigidbody2D>()->setVelocity({-3, 0});
    runSeconds(0.3);
    ASSERT_TRUE(sheep.getComponent<game::Sheep>()->ISDie());
    shoot("death");
}

// A run in which three sheep drop through the drain and a fourth meets a saw: 3 s after the death the
// results panel shows the run's count.
TEST_F(E1Pictures, TheResultsPanelAfterARun) {
    load(kBladeUfo);
    auto* main = GameObject::findObjectOfType<game::MainScript>();
    ASSERT_NE(main, nullptr);
    main->StartGame();
    h_->runFrames(1);
    GameObject::findWithTag("Player")->transform().setPosition({2.6f, 0.4f, 0});
    for (int i = 0; i < 3; ++i) {
        spawn("Level/Sheep", {0, -2.4f, 0});
        runSeconds(1.5);
    }
    ASSERT_EQ(game::runState().sheepPass, 3);
    GameObject& sheep = spawn("Level/Sheep", {-1.0f, -1.7f, 0});
    // Held where the saw passes: its first frame's fall would otherwise carry it on down, out of the saw's line.
    sheep.getComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Kinematic);
    sheep.getComponent<engine::Rigidbody2D>()->setVelocity({0, 0});
    // Close by: the saw bursts 0.35 s after it is made.
    GameObject& saw = spawn("Level/FlyingSaw", {-0.75f, -1.7f, 0});
    saw.getComponent<engine::Rigidbody2D>()->setVelocity({-3, 0});
    runSeconds(0.3);
    ASSERT_TRUE(sheep.getComponent<game::Sheep>()->ISDie());
    runSeconds(4.2);
    ASSERT_TRUE(main->winPanel && main->winPanel->gameObject().activeInHierarchy());
    shoot("results");
}

// A bomb among the clutter at the drain: the fuse, the blast with the screen shaken off its place, the
// pieces flying, and the screen settling back.
TEST_F(E1Pictures, ABlastShakesTheScreen) {
    load(kBladeUfo);
    GameObject::findWithTag("Player")->transform().setPosition({0, 0.4f, 0});
    spawn("Items/WoodPlank", {0, -2.3f, 0});
    spawn("Items/StoneBlock", {-0.35f, -1.95f, 0});
    spawn("Items/GlassPane", {0.45f, -1.9f, 90});
    runSeconds(0.5);
    spawn("Items/Bomb", {0.05f, -1.7f, 0});
    auto* kit = engine::kits::CameraKit::instance();
    ASSERT_NE(kit, nullptr);
    runSeconds(1.85);
    shoot("blast_0");  // the fuse burns
    for (int wait = 0; !kit->isShaking() && wait < 60; ++wait) h_->runFrames(1);
    ASSERT_TRUE(kit->isShaking()) << "the bomb did not go off";
    // The shake turns every 0.05 s (three frames, counted from the frame of the blast): these frames catch
    // it at its turns, where the screen is furthest off its place.
    int frame = 0;
    float largestShake = 0;
    int shot = 1;
    for (int after : {2, 5, 11, 60}) {
        while (frame < after) h_->runFrames(1), ++frame;
        if (after < 60)
            largestShake = std::max(largestShake, std::hypot(kit->shakeOffset().x, kit->shakeOffset().y));
        shoot("blast_" + std::to_string(shot++));
    }
    EXPECT_GT(largestShake, 0.15f) << "the blast hardly moved the screen";
    EXPECT_FALSE(kit->isShaking());
}

// The top of the screen 10 s into a run, when a second launcher pair slides in above the first.
TEST_F(E1Pictures, TheTopOfTheScreenWithTwoLauncherPairs) {
    load(kBladeUfo);
    GameObject::findObjectOfType<game::MainScript>()->StartGame();
    runSeconds(10.5);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("launcher").size(), 4u);
    shoot("top", {0, 0, 720, 560});
}

}  // namespace
