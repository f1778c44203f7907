// Five minutes of bot play on the real level E1, headless: frame time (median and p99) with software
// drawing and without drawing, and the peak memory of the process. Goals: median under 2 ms, p99 under
// 8 ms (update + physics), peak memory under 200 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

}  // namespace

BENCHMARK(BM_E1_BotPlay_NoDraw)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_E1_BotPlay_SoftwareDraw)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
