// A run left is a run ended, on the real level E1 with the blade (whose runs no saw ends): leaving by
// the pause menu's way out or its restart, the app going away or its window closing stores the count as best and reports it
// to the leaderboard once; a run that ended by a death is counted by its results panel and not again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../game/GameHarness.h"
#include "PlayerTaps.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeGameServices.h"
#include "engine/platform/GameServices.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/BladeControl.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"

using engine::GameObject;

namespace {

constexpr int kBlade = 1;  // the weapon list's second UFO

class RunLeft : public ::testing::Test {
protected:
    std::unique_ptr<gametest::GameHarness> h;
    engine::FakeGameServices* services = nullptr;

    // A fresh player with the blade chosen, in E1 with a run started by a tap and `sheep` sheep passed.
    void bladeRun(int sheep, const std::filesystem::path& dataDir = {}) {
        h.reset();
        engine::testing::HarnessOptions options;
        options.dataDir = dataDir;
        h = std::make_unique<gametest::GameHarness>(options);
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
        auto fake = std::make_unique<engine::FakeGameServices>();
        services = fake.get();
        services->signedIn = true;
        engine::GameServices::install(std::move(fake));
        game::Progress::saveBool(game::StoreKeys::weaponLocked(kBlade), false);  // bought
        engine::Settings::setInt(game::StoreKeys::WEAPON, kBlade);
        ASSERT_TRUE(h->loadScene("E1"));
        h->runFrames(2);
        // The first tap closes the level's start dialog, the next starts the run.
        for (int taps = 0; taps < 2 && game::runState().isWin; ++taps) {
            tap("UICanvas/TapToStart");
            h->runFor(1.5);
        }
        ASSERT_FALSE(game::runState().isWin) << "no run started";
        ASSERT_NE(GameObject::findObjectOfType<game::BladeControl>(), nullptr)
            << "the run is not the blade's";
        // Sheep that reach the exit say so on the bus, as the exit zone does.
        for (int i = 0; i < sheep; ++i) game::EventManager::TriggerEvent("PassSheep");
        ASSERT_EQ(game::runState().sheepPass, sheep);
    }
    void TearDown() override { h.reset(); }

    void tap(const std::string& path) {
        GameObject* go = GameObject::find(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path;
        gametest::tap(*h, go);
    }
    void reachMenu() {
        ASSERT_TRUE(h->runUntil([] { return engine::SceneManager::activeScene().name() == "MainMenu"; }, 5))
            << "the menu did not open";
    }
    static int best() { return game::Progress::loadInt(game::StoreKeys::BEST, 0); }
    // The counts reported, for each leaderboard the run goes to (every board must hear each count once).
    std::map<std::string, std::vector<int>> reported() const {
        std::map<std::string, std::vector<int>> out;
        for (auto& r : services->reports) out[r.board].push_back(r.score);
        return out;
    }
    // Every board heard `count`, once.
    void expectReportedOnce(int count) const {
        const auto boards = reported();
        EXPECT_FALSE(boards.empty()) << "nothing reported";
        for (const auto& [board, counts] : boards) EXPECT_EQ(counts, std::vector<int>{count}) << board;
    }
};

TEST_F(RunLeft, ABladeRunLeftByThePauseMenuRecordsItsBestOnce) {
    bladeRun(4);
    tap("UICanvas/btnPause");
    tap("UICanvas/PauseMenu/Panel/buttonReturn");
    reachMenu();
    h->runFor(1);
    EXPECT_EQ(best(), 4);
    expectReportedOnce(4);
}

TEST_F(RunLeft, ARestartAndTheAppGoingAwayEndTheRunToo) {
    bladeRun(3);
    tap("UICanvas/btnPause");
    tap("UICanvas/PauseMenu/Panel/btnRetry");
    ASSERT_TRUE(h->runUntil([] { return game::runState().isWin; }, 5)) << "the level did not start again";
    EXPECT_EQ(best(), 3);
    expectReportedOnce(3);

    // Into the background: the app may never come back, so the run is counted there.
    bladeRun(5);
    engine::App::notifyPause(true);
    h->runFrames(2);
    EXPECT_EQ(best(), 5);
    expectReportedOnce(5);
}

TEST_F(RunLeft, ClosingTheWindowMidRunKeepsItsBest) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("emberloft-run-left-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bladeRun(6, dir);
    h.reset();  // the window closes: the level goes with the engine
    engine::testing::HarnessOptions again;
    again.dataDir = dir;
    h = std::make_unique<gametest::GameHarness>(again);
    EXPECT_EQ(best(), 6);
    h.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(RunLeft, ARunEndedByADeathIsCountedByItsResultsAndNotAgainWhenLeft) {
    for (double leaveAfter : {1.0, 4.0}) {  // before and after the results panel opens (3 s)
        SCOPED_TRACE(leaveAfter);
        bladeRun(2);
        game::EventManager::TriggerEvent("StopGame");  // a sheep died
        h->runFor(leaveAfter);
        engine::SceneManager::loadScene("MainMenu");
        reachMenu();
        EXPECT_EQ(best(), 2);
        expectReportedOnce(2);
    }
}

}  // namespace
