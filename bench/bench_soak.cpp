// Soak: an hour of game time of bot play on E1 (216,000 frames of 1/60 s, software drawing on), headless, as
// fast as the machine runs it: a few minutes of wall time, which it prints beside the game time. Each minute of play it prints the frame time (median and p99), the resident memory and
// the live objects; at the end, how the last ten minutes compare with the first ten. Flat is the goal:
// no growth in memory or frame time over the hour.
//
// Not part of `make bench` (it takes several minutes of wall time): `make soak`, or build/bench_soak
// [minutes] [weapon] [seed] for a shorter run, another weapon (its number in the weapon list; 0, the saw UFO,
// is the one a new player has) or another seed (11 by default).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "E1Run.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"
#include "game/core/StoreKeys.h"
#include "tools/Bot.h"

namespace {

double residentMB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

using bench::percentile;

struct Minute {
    double median, p99, mb;
    size_t objects;
};

}  // namespace

int main(int argc, char** argv) {
    int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    int weapon = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 11;
    bench::E1Run run(/*draw=*/true, seed, weapon);
    auto& h = run.h;
    auto& bot = run.bot;
    const int framesPerMinute = int(60 / h.frameTime() + 0.5);
    std::vector<Minute> log;
    std::vector<double> ms(static_cast<size_t>(framesPerMinute));
    std::printf(
        "soak: %d minutes of game time of bot play on E1 with weapon %d, seed %llu, software drawing, as fast as "
        "the machine runs it\nminute  median_ms  p99_ms  resident_MB  objects  wall_s\n",
        minutes, weapon, static_cast<unsigned long long>(seed));
    const auto started = std::chrono::steady_clock::now();
    auto wallSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    for (int m = 0; m < minutes; ++m) {
        for (int f = 0; f < framesPerMinute; ++f) {
            bot.update(float(h.frameTime()));
            auto t0 = std::chrono::steady_clock::now();
            h.runFrames(1);
            ms[size_t(f)] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        Minute row{percentile(ms, 0.5), percentile(ms, 0.99), residentMB(),
                   engine::GameObject::findObjectsOfType<engine::Transform>(true).size()};
        log.push_back(row);
        std::printf("%6d  %9.3f  %6.2f  %11.1f  %7zu  %6.1f\n", m + 1, row.median, row.p99, row.mb,
                    row.objects, wallSeconds());
        std::fflush(stdout);
    }
    size_t span = std::max<size_t>(1, std::min<size_t>(10, log.size() / 2));
    auto mean = [&](size_t from, double Minute::*field) {
        double s = 0;
        for (size_t i = from; i < from + span; ++i) s += log[i].*field;
        return s / double(span);
    };
    double firstMs = mean(0, &Minute::median), lastMs = mean(log.size() - span, &Minute::median);
    double firstMb = mean(0, &Minute::mb), lastMb = mean(log.size() - span, &Minute::mb);
    std::printf(
        "soak: first %zu minutes %.3f ms median, %.1f MB; last %zu minutes %.3f ms, %.1f MB (frame time x%.2f, "
        "memory %+.1f MB); %d minutes of game time in %.1f minutes of wall time\n",
        span, firstMs, firstMb, span, lastMs, lastMb, lastMs / firstMs, lastMb - firstMb, minutes,
        wallSeconds() / 60);
    game::resetProcessState();
    return 0;
}
