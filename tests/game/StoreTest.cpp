// Durable state as the game keeps it: what survives a restart of the app, and what starts again.
#include <gtest/gtest.h>
#include <unistd.h>

#include "GameHarness.h"
#include "engine/object/Scene.h"
#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/level/MainScript.h"

namespace {

// Two harnesses are built one after the other on the same data folder, so destroying the first and
// constructing the second stands for closing and reopening the app. The first run counts sheep
// through the event system and sets two static values; the second looks for the count on disk and
// expects the statics at their defaults.
engine::testing::HarnessOptions options(const std::filesystem::path& dir) {
    engine::testing::HarnessOptions o;
    o.dataDir = dir;
    return o;
}

TEST(ProgressStore, PassedSheepSurviveARestartButTheLaunchFlagsDoNot) {
    // The process id keeps test processes running side by side out of each other's saves.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberloft-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        gametest::GameHarness h(options(dir));
        EXPECT_EQ(game::Progress::sheep(), 0);
        EXPECT_EQ(game::Progress::loadInt(game::Const::KEY_PlayerLEVEL, 1), 1);
        h.loadScene("E1", [](engine::Scene&) {
            engine::GameObject::create("EventManager").addComponent<game::EventManager>();
            engine::GameObject::create("GameManager").addComponent<game::MainScript>();
        });
        h.runFrames(1);
        engine::GameObject::find("GameManager")->getComponent<game::MainScript>()->StartGame();
        game::EventManager::TriggerEvent("PassSheep");
        game::EventManager::TriggerEvent("PassSheep");
        game::Const::Loading_Crash = true;
        game::Const::TIME_SHEEP_FASTER_COUNT = 2;
    }
    {
        gametest::GameHarness h(options(dir));
        // Two PassSheep events give 2; an unsaved count would come back as the fallback 0.
        EXPECT_EQ(engine::SaveStore::load("SHEEP", "temp3.kvf", 0), 2);
        EXPECT_FALSE(game::Const::Loading_Crash);
        EXPECT_EQ(game::Const::TIME_SHEEP_FASTER_COUNT, 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
