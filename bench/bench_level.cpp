// Five minutes of bot play on the real level E1, headless: frame time (median and p99) with software
// drawing and without drawing, and the peak memory of the process. Goals: median under 2 ms, p99 under
// 8 ms (update + physics), peak memory under 200 MB.
// And the busy level drawn: E1 held at 250 and at 1,000 live bodies (as bench_busy_level holds them), 600
// frames (10 s) timed one by one after the fill, update + physics + software drawing at 720×1280. Goals:
// 250 bodies median <= 3 ms; 1,000 bodies median <= 8 ms, p99 <= 16 ms. And the busy level's drawing alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BusyE1.h"
#include "E1Run.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"
#include "tools/Bot.h"

namespace {

void playE1(benchmark::State& state, bool draw) {
    for (auto _ : state) {
        bench::E1Run run(draw);
        auto& h = run.h;
        auto& bot = run.bot;
        const int frames = int(300 / h.frameTime());
        std::vector<double> ms;
        ms.reserve(frames);
        for (int f = 0; f < frames; ++f) {
            bot.update(float(h.frameTime()));
            auto t0 = std::chrono::steady_clock::now();
            h.runFrames(1);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[size_t(ms.size() * 0.99)];
        state.counters["runs"] = bot.starts() + bot.retries();
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
        game::resetProcessState();
    }
}

void BM_E1_BotPlay_NoDraw(benchmark::State& state) { playE1(state, false); }
void BM_E1_BotPlay_SoftwareDraw(benchmark::State& state) { playE1(state, true); }

void BM_E1_Busy(benchmark::State& state) {
    const int bodies = int(state.range(0));
    for (auto _ : state) {
        const bool draw = state.range(1) != 0;
        bench::BusyE1 busy(draw, bodies);
        const int fill = busy.fill();
        std::vector<double> ms, live;
        for (int f = 0; f < 600; ++f) {
            ms.push_back(busy.frame());
            live.push_back(busy.live());
        }
        const double median = bench::percentile(ms, 0.5), p99 = bench::percentile(ms, 0.99);
        state.counters["live_median"] = bench::percentile(live, 0.5);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        std::printf(
            "busy E1%s: %.0f live bodies (median), filled in %d frames; update + physics%s median %.2f "
            "ms, p99 %.2f ms\n",
            draw ? " drawn" : ", not drawn", bench::percentile(live, 0.5), fill, draw ? " + drawing" : "",
            median, p99);
        game::resetProcessState();
    }
}

// Drawing alone: after each of 200 frames of the held level, the frame's state drawn again three times,
// each draw timed (drawing what the frame shows costs the same each time; the cache of the bottom layers
// already holds).
void BM_E1_BusyDrawingAlone(benchmark::State& state) {
    const int bodies = int(state.range(0));
    for (auto _ : state) {
        bench::BusyE1 busy(/*draw=*/true, bodies);
        busy.fill();
        auto* render = busy.run.h.engine().subsystem<engine::RenderSubsystem>();
        std::vector<double> ms;
        for (int f = 0; f < 200; ++f) {
            busy.frame();
            for (int k = 0; k < 3; ++k) {
                auto t0 = std::chrono::steady_clock::now();
                render->render();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        }
        const double median = bench::percentile(ms, 0.5), p99 = bench::percentile(ms, 0.99);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        std::printf("busy E1, %.0f live bodies, drawing alone: median %.2f ms, p99 %.2f ms\n",
                    double(busy.live()), median, p99);
        game::resetProcessState();
    }
}

}  // namespace

BENCHMARK(BM_E1_Busy)
    ->ArgNames({"bodies", "drawn"})
    ->Args({250, 1})
    ->Args({1000, 1})
    ->Args({250, 0})
    ->Args({1000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_E1_BusyDrawingAlone)
    ->ArgName("bodies")
    ->Arg(250)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_E1_BotPlay_NoDraw)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_E1_BotPlay_SoftwareDraw)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
