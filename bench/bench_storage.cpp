// Progress-store latency: a durable save (one fsync each) and a load, on a real file in a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"

namespace {

// Each benchmark sets up its own Harness, clocks the call under study by hand inside the library's
// loop, and passes the samples to reportPercentiles when the loop ends. The hand timing gives a
// spread of single calls, which the library's averaged time hides, and leaves the rest of the loop
// body out of the samples. Saves and loads name the same store file, while the flush case goes
// through Settings.
const std::string kFile = "temp3.kvf";

// Reports the median and the 99th percentile of the per-call times as counters (microseconds).
void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    // With no samples, size() - 1 would wrap around and the indexing below would read past the
    // end.
    if (micros.empty()) return;
    // Sorts the caller's vector in place, so the samples lose their order in time.
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    // With 2000 samples this picks index 1980, leaving 19 slower ones above it; the median is
    // index 1000, the upper of the two middle samples.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_SaveDurable(benchmark::State& state) {
    engine::testing::Harness h;
    engine::Log::setEchoLevel(engine::LogLevel::Error);
    std::vector<double> micros;
    int32_t n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The keys repeat after 32 saves, so later ones overwrite an existing key, with a value
        // that differs each time because n keeps growing.
        engine::SaveStore::save("CCC" + std::to_string(n % 32), n, kFile);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++n;
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_SaveDurable)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_Load(benchmark::State& state) {
    engine::testing::Harness h;
    // Stores key0 to key199 before timing starts, so that n % 200 below always names a key that
    // was saved.
    for (int i = 0; i < 200; ++i) engine::SaveStore::save("key" + std::to_string(i), i, kFile);
    std::vector<double> micros;
    int n = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        sum += engine::SaveStore::load("key" + std::to_string(n % 200), kFile, 0);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++n;
    }
    // Uses the sum of the loaded values, so the compiler cannot drop the loads as unused.
    benchmark::DoNotOptimize(sum);
    reportPercentiles(state, micros);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond)->Iterations(100000);

// A settings flush with a handful of keys: temporary file, fsync, rename, folder fsync.
void BM_SettingsFlush(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 8; ++i) engine::Settings::setString("key" + std::to_string(i), "value");
    std::vector<double> micros;
    int n = 0;
    for (auto _ : state) {
        // A new number each time gives the flush a changed value to write; setting it stays
        // outside the hand-timed span.
        engine::Settings::setInt("Weapon", n++);
        auto t0 = std::chrono::steady_clock::now();
        engine::Settings::flush();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_SettingsFlush)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
