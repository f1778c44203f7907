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
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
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

// When a run that starts at level time `start` brings its launcher pairs. The schedule restarts at the
// whole second below the start minus one and steps one second a frame until it has caught up; a pair
// comes on each multiple of 8 it reaches. So a run started at 17.5 (schedule 16) brings its first pair
// at once and the second at 24: a first gap of only 6.5 s. `beat(start, k)` is pair k's level time,
// and `frames` how many frames of catch-up it may come late.
struct PairSchedule {
    double start;
    double first() const {
        double t0 = std::floor(start) - 1;
        double m = 8 * std::ceil(t0 / 8);  // the first multiple of 8 the schedule reaches
        return m <= std::floor(start) ? start : m;
    }
    double beat(int k) const {
        double t0 = std::floor(start) - 1;
        double m = 8 * std::ceil(t0 / 8);
        return k == 0 ? first() : m + 8 * k;
    }
};

// Remembers the level time of every "StartGame" on the bus: Retry raises it, the run follows 2 s later.
class StartGameTimes : public engine::Behaviour {
public:
    std::vector<double> at;
    void onEnable() override {
        game::EventManager::StartListening("StartGame", this, &StartGameTimes::heard);
    }
    void onDisable() override {
        game::EventManager::StopListening("StartGame", this, &StartGameTimes::heard);
    }
    void heard(GameObject*, const game::EventText&, const game::EventText&) {
        at.push_back(engine::Time::timeSinceLevelLoad());
    }
};

}  // namespace

// The player starts with the blade UFO, which never harms a sheep, so sheep pass; after a minute
// they choose the saw UFO (as the weapon shop does: store the choice, raise "CreateWeapon"), whose flying
// saws end runs.
TEST(LevelE1Bot, ThreeMinutesOfSeededPlay) {
    engine::testing::HarnessOptions options;
    options.seed = 1;  // a seed whose runs end by a saw within the three minutes (not every seed has one)
    options.frameTime = 1.0 / 30.0;
    gametest::GameHarness h(options);
    // Nothing here reads pixels: three minutes of play without drawing take seconds, not minutes.
    engine::RenderSubsystem::instance()->setDrawingEnabled(false);
    constexpr int kSawUfo = 0, kBladeUfo = 1;
    game::Progress::saveBool(game::StoreKeys::weaponLocked(kBladeUfo), false);  // bought
    engine::Settings::setInt(game::StoreKeys::WEAPON, kBladeUfo);
    bool sawChosen = false;
    engine::Log::clear();
    ASSERT_TRUE(h.loadScene("E1"));
    auto& retryEvents = h.createObject("StartGameTimes").addComponent<StartGameTimes>();
    h.runFrames(1);

    tools::Bot bot;
    std::vector<double> runStarts;                  // level time each run began
    std::vector<std::pair<int, double>> pairTimes;  // (run, level time) a new left launcher appeared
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
            game::Progress::saveBool(game::StoreKeys::weaponLocked(kSawUfo), false);  // bought
            engine::Settings::setInt(game::StoreKeys::WEAPON, kSawUfo);
            game::EventManager::TriggerEvent("CreateWeapon");
        }
        const bool running = !game::runState().isWin;
        if (running && !wasRunning) runStarts.push_back(now);

        // A pair is on screen for 14 s and comes every 8 s: the count never drops and rises in one frame.
        const size_t launchers = gametest::copiesOf("LauncherLeft").size();
        if (launchers > launchersBefore && running) pairTimes.push_back({int(runStarts.size()) - 1, now});
        launchersBefore = launchers;

        if (wasRunning && !running) {
            RunEnd e;
            e.at = now;
            for (auto* sheep : GameObject::findObjectsOfType<game::Sheep>())
                if (sheep->ISDie()) e.senderTag = "sheep";
            e.passed = game::runState().sheepPass;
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

    // Every pair of every run comes on its beat (PairSchedule), within the frames of catch-up: at most one
    // schedule step a frame, and the run's own start frame.
    ASSERT_GE(pairTimes.size(), 3u);
    std::vector<int> pairsInRun(runStarts.size(), 0);
    for (const auto& [run, at] : pairTimes) {
        ASSERT_GE(run, 0);
        PairSchedule schedule{runStarts[size_t(run)]};
        int k = pairsInRun[size_t(run)]++;
        EXPECT_NEAR(at, schedule.beat(k), 3 * h.frameTime())
            << "run " << run << " started at " << schedule.start << ", pair " << k;
    }

    // Every sheep that passed during a run is in the stored total.
    if (!game::runState().isWin) passedInRuns += game::runState().sheepPass;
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
    // Retry (tapped by the bot) raises "StartGame", and the new run starts 2 s later in the same scene.
    ASSERT_GE(bot.retries(), 1);
    ASSERT_GE(retryEvents.at.size(), size_t(bot.retries()));
    for (size_t i = 0; i + 1 < ends.size() && i < retryEvents.at.size(); ++i) {
        EXPECT_GT(retryEvents.at[i], ends[i].panelAt) << "run " << i;
        EXPECT_NEAR(ends[i].restartedAt - retryEvents.at[i], 2.0, 2 * h.frameTime()) << "run " << i;
    }
}
