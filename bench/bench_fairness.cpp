// Fairness of every level in the level list (content/levels.json) under the bot, without drawing, with the
// saw UFO (the weapon a new player has) and the blade UFO (the first one bought, which kills nothing).
//
// BM_Fairness/<level>/<weapon>: 8 seeds × 5 minutes of play (the run still going at 5 minutes is played on
// until it ends, for at most 5 more). One row per level and weapon: the runs, their median length and sheep
// passed, sheep passed per minute, the longest stretch of a run without a sheep passing or dying, the most
// live bodies and the highest point the resting pile reached. Goals: every run ends, no level with a
// median of 0 sheep per run, no stretch over 3 minutes, live bodies under 150, the pile below the line under
// the count. With EMBERLOFT_FAIRNESS_DETAIL=1 each seed gets its own row as well. Under each row, the treasures
// the bot knocked open and on how many of the seeds (each seed starts with an empty store).
//
// BM_E1_LongPlay: 20 minutes of play on one seed, retries included: live bodies, frame time and memory per
// minute. Goals: bodies under 150, the last five minutes' frame time within a small margin of minutes 2 to
// 6, and memory at most 4 MB above the second minute's.
//
// EMBERLOFT_FAIRNESS_SEEDS="3 5" plays only the seeds given, EMBERLOFT_FAIRNESS_LEVELS="Start2 E4" only the
// levels given; EMBERLOFT_FAIRNESS_TRACE=1 prints where each sheep died and which saws were near, and where
// the pile rose high (for tuning a level). --benchmark_filter=BM_Fairness/E4/ picks from the command line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"
#include "game/Game.h"
#include "game/actors/SawBullet.h"
#include "game/actors/Sheep.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogTropile.h"
#include "tools/Bot.h"
#include "tools/LevelCatalog.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The pass count's caption ends at about y 3.6; the pile must stay below this line, in world units.
constexpr float kPileLine = 3.0f;
// Clutter slower than this, units per second, that stays within kRestingDrift of where it was first seen
// slow, is part of the pile: a heap that new throws keep jostling counts as well as one at rest.
constexpr float kRestingSpeed = 0.6f;
constexpr float kRestingDrift = 0.3f;
constexpr double kStretchGoal = 180;
constexpr float kOutOfSight =
    6.0f;  // world y above the top of the screen  // seconds a run may go without a sheep passing or dying

struct Run {
    double seconds = 0;
    int passed = 0;
    double longestQuiet = 0;  // longest stretch without a sheep passing or dying
    bool ended = false;
};

struct SeedResult {
    unsigned seed = 0;
    std::vector<Run> runs;
    float pileTop = -5;          // highest resting clutter seen
    int mostBodies = 0;          // most live bodies at once
    double seconds = 0;          // level time played
    std::vector<int> treasures;  // the trophies' numbers the seed's play found
};

// The weapons the table is made with: their index in the level's weapon list and a name for the row.
struct WeaponChoice {
    int index;
    const char* name;
};
constexpr WeaponChoice kWeapons[] = {{0, "saw"}, {1, "blade"}};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Thrown things and their pieces. Not the level's own furniture that moves on purpose: balloons drift high
// by design, and a treasure knocked open floats up to the top of the screen on its way out.
bool isClutter(engine::GameObject& go) {
    const std::string& tag = go.tag();
    if (tag == "sheep" || tag == "Player" || tag == "saw" || tag == "launcher" || tag == "enemy" ||
        tag == "enemy body" || tag == "Chest")
        return false;
    auto* rb = go.getComponent<engine::Rigidbody2D>();
    if (!rb || !rb->isDynamic()) return false;
    // A level's machine held in place by a joint (a pendulum, a spinning arm) is no clutter.
    for (const engine::Joint2D* j : go.getComponents<engine::Joint2D>())
        if (j->isConnected() && !j->connectedBody()) return false;
    return true;
}

// The top of the resting pile: the highest clutter body that stayed slow and near its place for four samples
// in a row (a second at the bench's rate; a throw at the top of its arc is slow only for an instant).
class PileGauge {
public:
    float sample() {
        std::unordered_map<uint64_t, Still> now;
        float top = -5;
        engine::GameObject::forEachObject([&](engine::GameObject& go) {
            if (!go.activeInHierarchy() || !isClutter(go)) return;
            engine::Vec2 v = go.getComponent<engine::Rigidbody2D>()->velocity();
            if (std::hypot(v.x, v.y) > kRestingSpeed) return;
            engine::Vec3 p = go.transform().position();
            // Thrown clear over the screen's top onto a wall's end, a piece stays there out of sight.
            if (p.y > kOutOfSight) return;
            Still still{p, 1};
            auto before = slow_.find(go.instanceId());
            if (before != slow_.end() &&
                std::hypot(p.x - before->second.at.x, p.y - before->second.at.y) < kRestingDrift)
                still = {before->second.at, before->second.samples + 1};
            if (still.samples >= 4 && p.y > top) {
                top = p.y;
                if (trace_ && p.y > 1.5f)
                    std::printf("high pile at %.1f s: %s at (%.2f, %.2f)\n",
                                engine::Time::timeSinceLevelLoad(), go.name().c_str(), p.x, p.y);
            }
            now[go.instanceId()] = still;
        });
        slow_.swap(now);
        return top;
    }

private:
    struct Still {
        engine::Vec3 at;  // where it was first seen slow
        int samples = 0;
    };
    std::unordered_map<uint64_t, Still> slow_;
    bool trace_ = std::getenv("EMBERLOFT_FAIRNESS_TRACE") != nullptr;
};

int liveBodies() { return int(engine::GameObject::findObjectsOfType<engine::Rigidbody2D>().size()); }

double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

// A harness on a level with the bot and the weapon given (below 0: the one a new player has).
class LevelPlay {
public:
    explicit LevelPlay(const std::string& scene, unsigned seed, int weapon = -1) {
        game::registerGame();
        game::resetProcessState();
        engine::testing::HarnessOptions options;
        options.seed = seed;
        options.frameTime = kFrame;
        h_ = std::make_unique<engine::testing::Harness>(options);
        if (auto* render = h_->engine().subsystem<engine::RenderSubsystem>())
            render->setDrawingEnabled(false);
        if (weapon >= 0) {
            game::Progress::saveBool(game::StoreKeys::weaponLocked(weapon), false);  // bought
            engine::Settings::setInt(game::StoreKeys::WEAPON, weapon);
        }
        h_->loadScene(scene);
    }
    ~LevelPlay() { game::resetProcessState(); }

    // One frame of bot play; keeps the run records up to date.
    void frame() {
        bot_.update(float(kFrame));
        h_->runFrames(1);
        const double now = engine::Time::timeSinceLevelLoad();
        const bool running = !game::runState().isWin;
        if (running && !running_) {
            runs_.push_back({});
            runStart_ = lastEvent_ = now;
            passed_ = 0;
        }
        if (running_ || running) {
            Run& r = runs_.back();
            if (game::runState().sheepPass != passed_) {
                passed_ = game::runState().sheepPass;
                lastEvent_ = now;
            }
            r.passed = passed_;
            r.seconds = now - runStart_;
            r.longestQuiet = std::max(r.longestQuiet, now - lastEvent_);
            if (!running) {
                r.ended = true;
                if (trace_) traceDeath(now);
            }
        }
        running_ = running;
    }
    bool running() const { return running_; }
    std::vector<Run>& runs() { return runs_; }

private:
    // Where the dead sheep lay and where the weapon was, for tuning a level.
    void traceDeath(double now) const {
        engine::GameObject* weapon = engine::GameObject::findWithTag("Player");
        engine::Vec3 w = weapon ? weapon->transform().position() : engine::Vec3{};
        for (auto* sheep : engine::GameObject::findObjectsOfType<game::Sheep>()) {
            if (!sheep->ISDie()) continue;
            engine::Vec3 p = sheep->transform().position();
            engine::Vec2 v = sheep->getComponent<engine::Rigidbody2D>()->velocity();
            std::printf("death at %.1f s: sheep (%.2f, %.2f) moving (%.1f, %.1f), weapon (%.2f, %.2f)\n", now,
                        p.x, p.y, v.x, v.y, w.x, w.y);
        }
        // The saws and their pieces nearby: which of them reached the sheep, and flying which way.
        for (auto* saw : engine::GameObject::findObjectsOfType<game::SawBullet>()) {
            engine::Vec3 p = saw->transform().position();
            engine::Vec2 v{};
            if (auto* rb = saw->getComponent<engine::Rigidbody2D>()) v = rb->velocity();
            std::printf("    %s (%.2f, %.2f) moving (%.1f, %.1f)\n", saw->gameObject().tag().c_str(), p.x,
                        p.y, v.x, v.y);
        }
    }

    std::unique_ptr<engine::testing::Harness> h_;
    bool trace_ = std::getenv("EMBERLOFT_FAIRNESS_TRACE") != nullptr;
    tools::Bot bot_;
    std::vector<Run> runs_;
    bool running_ = false;
    double runStart_ = 0, lastEvent_ = 0;
    int passed_ = 0;
};

SeedResult playSeed(const std::string& scene, int weapon, unsigned seed, double seconds) {
    SeedResult result;
    result.seed = seed;
    LevelPlay play(scene, seed, weapon);
    const int frames = int(seconds / kFrame);
    const int overtime = int(300 / kFrame);
    PileGauge pile;
    for (int f = 0; f < frames + overtime; ++f) {
        if (f >= frames && !play.running()) break;
        play.frame();
        if (f % 15 == 0) {
            result.pileTop = std::max(result.pileTop, pile.sample());
            result.mostBodies = std::max(result.mostBodies, liveBodies());
        }
        result.seconds = engine::Time::timeSinceLevelLoad();
    }
    result.runs = play.runs();
    for (int n = 1; n <= game::DialogTropile::total; ++n)
        if (game::Progress::loadBool(game::StoreKeys::treasure(n))) result.treasures.push_back(n);
    return result;
}

std::vector<unsigned> seeds() {
    std::vector<unsigned> out;
    if (const char* env = std::getenv("EMBERLOFT_FAIRNESS_SEEDS")) {
        std::istringstream in(env);
        for (unsigned s; in >> s;) out.push_back(s);
    }
    if (out.empty()) out = {1, 2, 3, 4, 5, 6, 7, 8};
    return out;
}

// The levels of the level list, in the order of play; EMBERLOFT_FAIRNESS_LEVELS keeps only the ones it
// names.
std::vector<std::string> levelScenes() {
    std::vector<std::string> out = tools::levelScenes(engine::ContentLoader::contentDir());
    if (const char* env = std::getenv("EMBERLOFT_FAIRNESS_LEVELS")) {
        std::vector<std::string> kept;
        std::istringstream names(env);
        for (std::string n; names >> n;)
            if (std::find(out.begin(), out.end(), n) != out.end()) kept.push_back(n);
        out = kept;
    }
    return out;
}

bool detailed() { return std::getenv("EMBERLOFT_FAIRNESS_DETAIL") != nullptr; }

void printHeader() {
    std::printf(
        "\n| level | weapon | runs | ended | median run (s) | longest run (s) | sheep per run (median) | "
        "sheep per minute | longest without pass or death (s) | live bodies (most) | pile top (y) |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n");
}

void BM_Fairness(benchmark::State& state, const std::string& scene, WeaponChoice weapon) {
    for (auto _ : state) {
        int unended = 0, ended = 0, mostBodies = 0;
        double worstQuiet = 0, longest = 0, seconds = 0;
        float pileTop = -5;
        std::vector<double> lengths, passed;
        double allPassed = 0;
        std::map<int, int> treasureSeeds;  // treasure number -> seeds that found it
        if (detailed()) printHeader();
        for (unsigned seed : seeds()) {
            SeedResult r = playSeed(scene, weapon.index, seed, 300);
            std::vector<double> seedLengths, seedPassed;
            double seedQuiet = 0;
            for (const Run& run : r.runs) {
                (run.ended ? ended : unended) += 1;
                seedLengths.push_back(run.seconds);
                seedPassed.push_back(run.passed);
                allPassed += run.passed;
                longest = std::max(longest, run.seconds);
                seedQuiet = std::max(seedQuiet, run.longestQuiet);
            }
            lengths.insert(lengths.end(), seedLengths.begin(), seedLengths.end());
            passed.insert(passed.end(), seedPassed.begin(), seedPassed.end());
            worstQuiet = std::max(worstQuiet, seedQuiet);
            mostBodies = std::max(mostBodies, r.mostBodies);
            pileTop = std::max(pileTop, r.pileTop);
            seconds += r.seconds;
            for (int n : r.treasures) ++treasureSeeds[n];
            if (detailed())
                std::printf(
                    "| %s seed %u | %s | %zu | | %.0f | | %.1f | %.2f | %.0f | %d | %.2f |\n", scene.c_str(),
                    seed, weapon.name, r.runs.size(), median(seedLengths), median(seedPassed),
                    r.seconds > 0
                        ? 60.0 * std::accumulate(seedPassed.begin(), seedPassed.end(), 0.0) / r.seconds
                        : 0.0,
                    seedQuiet, r.mostBodies, r.pileTop);
        }
        const double perMinute = seconds > 0 ? 60.0 * allPassed / seconds : 0;
        std::printf("| %s | %s | %zu | %d/%zu | %.0f | %.0f | %.1f | %.2f | %.0f | %d | %.2f |\n",
                    scene.c_str(), weapon.name, lengths.size(), ended, lengths.size(), median(lengths),
                    longest, median(passed), perMinute, worstQuiet, mostBodies, pileTop);
        std::string found;
        for (auto [n, count] : treasureSeeds)
            found += (found.empty() ? "" : ", ") + ("Treasure" + std::to_string(n)) + " on " +
                     std::to_string(count) + "/" + std::to_string(seeds().size()) + " seeds";
        std::printf("treasures found on %s with the %s: %s\n", scene.c_str(), weapon.name,
                    found.empty() ? "none" : found.c_str());
        std::fflush(stdout);
        state.counters["treasures_found"] = double(treasureSeeds.size());
        state.counters["runs"] = double(lengths.size());
        state.counters["unended_runs"] = unended;
        state.counters["median_passed"] = median(passed);
        state.counters["sheep_per_minute"] = perMinute;
        state.counters["longest_quiet_s"] = worstQuiet;
        state.counters["max_live_bodies"] = mostBodies;
        state.counters["pile_top"] = pileTop;
        state.counters["median_run_s"] = median(lengths);
        if (unended || median(passed) < 1 || pileTop > kPileLine || worstQuiet > kStretchGoal ||
            mostBodies >= 150)
            state.SkipWithError((scene + " misses a fairness goal: see the table").c_str());
    }
}

void BM_E1_LongPlay(benchmark::State& state) {
    for (auto _ : state) {
        LevelPlay play("E1", 9);
        const int perMinute = int(60 / kFrame);
        int maxBodies = 0;
        std::vector<double> minuteMs, minuteMB;
        std::printf(
            "\n| minute | live bodies (max) | frame ms (median) | resident MB |\n|---|---|---|---|\n");
        for (int minute = 1; minute <= 20; ++minute) {
            std::vector<double> ms;
            ms.reserve(perMinute);
            int bodies = 0;
            for (int f = 0; f < perMinute; ++f) {
                auto t0 = std::chrono::steady_clock::now();
                play.frame();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                if (f % 30 == 0) bodies = std::max(bodies, liveBodies());
            }
            maxBodies = std::max(maxBodies, bodies);
            minuteMs.push_back(median(ms));
            minuteMB.push_back(residentMB());
            std::printf("| %d | %d | %.3f | %.1f |\n", minute, bodies, minuteMs.back(), minuteMB.back());
            std::fflush(stdout);
        }
        std::printf("runs played: %zu\n\n", play.runs().size());
        state.counters["max_live_bodies"] = maxBodies;
        state.counters["frame_ms_min2"] = minuteMs[1];
        state.counters["frame_ms_min20"] = minuteMs.back();
        state.counters["MB_min2"] = minuteMB[1];
        state.counters["MB_min20"] = minuteMB.back();
        state.counters["runs"] = double(play.runs().size());
        // Flat: the last five minutes against minutes 2 to 6 (the first minute still warms up). A frame of a
        // few hundredths of a millisecond is noisy, hence the absolute slack.
        auto meanOf = [](const std::vector<double>& v, size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i) sum += v[i];
            return sum / double(to - from);
        };
        const double earlyMs = meanOf(minuteMs, 1, 6), lateMs = meanOf(minuteMs, 15, 20);
        const double growthMB = minuteMB.back() - minuteMB[1];
        state.counters["frame_ms_min2_6"] = earlyMs;
        state.counters["frame_ms_min16_20"] = lateMs;
        if (maxBodies >= 150) state.SkipWithError("E1 holds 150 live bodies or more");
        else if (lateMs > earlyMs * 1.5 + 0.02) state.SkipWithError("E1's frame time grows over 20 minutes");
        else if (growthMB > 4) state.SkipWithError("E1's memory grows over 20 minutes");
    }
}

}  // namespace

BENCHMARK(BM_E1_LongPlay)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    game::registerGame();
    // One benchmark per level and weapon, from the level list: a new level needs no code here.
    for (const std::string& scene : levelScenes())
        for (const WeaponChoice& weapon : kWeapons)
            benchmark::RegisterBenchmark(("BM_Fairness/" + scene + "/" + weapon.name).c_str(), BM_Fairness,
                                         scene, weapon)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    printHeader();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
