// Durable state as the game keeps it: balances in the progress file, date-time texts, and what survives
// a restart of the app.
#include <gtest/gtest.h>
#include <unistd.h>

#include "GameHarness.h"
#include "engine/object/Scene.h"
#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"
#include "game/core/DateTimeText.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/level/MainScript.h"

namespace {

engine::testing::HarnessOptions options(const std::filesystem::path& dir) {
    engine::testing::HarnessOptions o;
    o.dataDir = dir;
    return o;
}

TEST(DateTimeText, RoundTripsToTheSecond) {
    for (int64_t s : {int64_t(0), int64_t(951782400) /* 2000-02-29 */, int64_t(1798059599), int64_t(4102444799)}) {
        auto back = game::DateTimeText::parse(game::DateTimeText::format(s));
        ASSERT_TRUE(back.has_value()) << s;
        EXPECT_EQ(*back, s);
    }
    EXPECT_EQ(game::DateTimeText::format(951782400 + 3661), "2000-02-29 01:01:01");
}

TEST(DateTimeText, RejectsNoDateAndMalformedTexts) {
    for (const char* t : {"null", "", "2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                          "2026-01-01T00:00:00", "2026-01-01 00:00:0x", "2026-1-01 00:00:00"})
        EXPECT_FALSE(game::DateTimeText::parse(t).has_value()) << t;
}

TEST(ProgressStore, PassedSheepSurviveARestartButTheLaunchFlagsDoNot) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("emberloft-restart-" + std::to_string(::getpid()));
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
        EXPECT_EQ(engine::SaveStore::load("SHEEP", "temp3.kvf", 0), 2);
        EXPECT_FALSE(game::Const::Loading_Crash);
        EXPECT_EQ(game::Const::TIME_SHEEP_FASTER_COUNT, 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
