// Three minutes of seeded bot play on the real level E1: launchers come every 8 s, passed sheep are counted
// and stored, a flying saw on a sheep ends the run, the results panel follows 3 s later with the run's texts,
// and Retry starts a new run. No error may reach the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../game/ActorsTestUtil.h"
#include "../game/GameHarness.h"
#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/actors/Sheep.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "tools/Bot.h"

using engine::GameObject;
using game::MainScript;

namespace {

std::string textOf(const char* path) {
    GameObject* go = GameObject::find(path);
    auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<missing " + std::string(path) + ">";
}

struct RunEnd {
    double at = 0;            // level time of the "StopGame"
    std::string senderTag;    // "sheep" when a dead sheep lies in the scene
    int passed = 0;           // sheepPass when it ended
    double panelAt = -1;      // level time the results panel showed
    std::string count, best;  // the panel's texts when it showed
    double restartedAt = -1;  // level time the next run began (isWin false again)
};

}  // namespace

// The player starts with the blade UFO, which never harms a sheep, so sheep pass; after a minute
// they choose the saw UFO (as the weapon shop does: store the choice, raise "CreateWeapon"), whose flying
// saws end runs.
TEST(LevelE1Bot, ThreeMinutesOfSeededPlay) {
    engine::testing::HarnessOptions options;
    options.seed = 7;
    options.frameTime = 1.0 / 30.0;
    gametest::GameHarness h(options);
    // Nothing here reads pixels: three minutes of play without drawing take seconds, not minutes.
    engine::RenderSubsystem::instance()->setDrawingEnabled(false);
    constexpr int kSawUfo = 0, kBladeUfo = 1;
    engine::Settings::setInt(game::StoreKeys::WEAPON, kBladeUfo);
    bool sawChosen = false;
    engine::Log::clear();
    ASSERT_TRUE(h.loadScene("E1"));
    h.runFrames(1);


    tools::Bot bot;
    std::vector<std::pair<int, double>> pairTimes;  // (run, time)      // level time a new left launcher appeared during a run
    size_t launchersBefore = 0;
    std::vector<RunEnd> ends;
    int passedInRuns = 0;
    bool wasRunning = false;

    const int frames = int(180 / h.frameTime());
    for (int f = 0; f < frames; ++f) {
        bot.update(float(h.frameTime()));
        h.runFrames(1);
        const double now = engine::Time::timeSinceLevelLoad();
        if (!sawChosen && now >= 60) {
            sawChosen = true;
            engine::Settings::setInt(game::StoreKeys::WEAPON, kSawUfo);
            game::EventManager::TriggerEvent("CreateWeapon");
        }
        const bool running = !MainScript::isWin;

        // A pair is on screen for 14 s and comes every 8 s: the count never drops and rises in one frame.
        const size_t launchers = gametest::copiesOf("LauncherLeft").size();
        if (launchers > launchersBefore && running) pairTimes.push_back({int(ends.size()), now});
        launchersBefore = launchers;

        if (wasRunning && !running) {
            RunEnd e;
            e.at = now;
            for (auto* sheep : GameObject::findObjectsOfType<game::Sheep>())
                if (sheep->ISDie()) e.senderTag = "sheep";
            e.passed = MainScript::sheepPass;
            passedInRuns += e.passed;  // the count stays until the next run starts
            std::printf("run %zu ended at %.2f, %d passed, dead sheep: %s\n", ends.size(), now, e.passed,
                        e.senderTag.c_str());
            ends.push_back(e);
        }
        if (!ends.empty()) {
            RunEnd& e = ends.back();
            GameObject* panel = GameObject::find("UICanvas/WinPanel");
            if (panel && e.panelAt < 0) {
                e.panelAt = now;
                e.count = textOf("UICanvas/WinPanel/Face/Count");
                e.best = textOf("UICanvas/WinPanel/Face/Best");
            }
            if (running && !wasRunning && e.restartedAt < 0) e.restartedAt = now;
        }
        wasRunning = running;
    }

    EXPECT_EQ(engine::Log::errorCount(), 0);
    EXPECT_GE(bot.starts(), 1);

    // Launcher pairs 8 s apart within a run. A new run restarts the schedule one second before its start,
    // so its first pair may come at once and the gap to the second is then shorter.
    ASSERT_GE(pairTimes.size(), 3u);
    int regular = 0;
    for (size_t i = 2; i < pairTimes.size(); ++i) {
        if (pairTimes[i].first != pairTimes[i - 2].first) continue;
        double gap = pairTimes[i].second - pairTimes[i - 1].second;
        {
            EXPECT_NEAR(gap, 8.0, 2 * h.frameTime()) << "pair " << i;
            ++regular;
        }
    }
    EXPECT_GE(regular, 2);

    // Every sheep that passed during a run is in the stored total.
    if (!MainScript::isWin) passedInRuns += MainScript::sheepPass;
    EXPECT_GT(passedInRuns, 0);
    EXPECT_EQ(game::Progress::loadInt("SHEEP", 0), passedInRuns);

    // Runs end only by a sheep's death (a flying saw is the only killer), the panel follows 3 s later.
    ASSERT_GE(ends.size(), 1u) << "no run ended in three minutes";
    int best = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const RunEnd& e = ends[i];
        EXPECT_EQ(e.senderTag, "sheep") << "run " << i;
        if (e.panelAt < 0) continue;  // ended too near the end of the three minutes
        EXPECT_NEAR(e.panelAt - e.at, 3.0, 2 * h.frameTime()) << "run " << i;
        EXPECT_EQ(e.count, std::to_string(e.passed)) << "run " << i;
        if (e.passed > best) {
            best = e.passed;
            EXPECT_EQ(e.best, "New Best Score: " + std::to_string(best)) << "run " << i;
        } else {
            EXPECT_EQ(e.best, "Best Score: " + std::to_string(best)) << "run " << i;
        }
    }
    // Retry (tapped by the bot) starts a new run 2 s after the tap, in the same scene.
    ASSERT_GE(bot.retries(), 1);
    EXPECT_GT(ends.front().restartedAt, ends.front().panelAt);
}
