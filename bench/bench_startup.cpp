// Cold start of the real program: from main() to the first drawn frame of the first scene, as the program
// logs it, headless and in a window (under Xvfb when there is no display; sounds through SDL's dummy audio
// driver, so they are synthesized as in a real window). A first launch has an empty art cache and draws
// every picture it shows; the second launch on the same data folder reads them back. Each case runs five
// times (a fresh data folder for each first launch); the medians are printed.
//
// EMBERLOFT_BEFORE=/path/to/an/older/emberloft times that binary too, by wall clock to exit, for a
// before-and-after figure (older builds do not log their first frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;

fs::path programDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct Launch {
    double firstFrameMs = -1;  // logged by the program; -1 when it did not say
    double wallMs = 0;         // process start to exit
    long drawn = 0, cached = 0;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs `binary` for one frame on `data`; the window case goes through xvfb-run when there is no display.
// `older`: a build without --time-start.
bool launch(const fs::path& binary, const fs::path& data, bool window, Launch& out, bool older = false) {
    fs::path log = data / "startup.log";
    std::string prefix = "SDL_AUDIODRIVER=dummy ";
    if (window && !std::getenv("DISPLAY")) prefix += "xvfb-run -a ";
    std::string cmd = prefix + binary.string() + (window ? "" : " --headless") +
                      (older ? "" : " --time-start") + " --frames 1 --data-dir " + data.string() + " --log " +
                      log.string() + " >/dev/null 2>&1";
    // xvfb-run -a can lose the race for a display number to another one starting at the same moment: a
    // window launch that fails is tried again.
    int rc = -1;
    for (int attempt = 0; attempt < (window ? 3 : 1) && rc != 0; ++attempt) {
        auto t0 = std::chrono::steady_clock::now();
        rc = std::system(cmd.c_str());
        out.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (rc != 0) return false;
    std::string text = slurp(log);
    auto at = text.find("app: first frame drawn ");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "app: first frame drawn %lf ms after start (%ld pictures drawn, %ld",
                    &out.firstFrameMs, &out.drawn, &out.cached);
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void coldStart(benchmark::State& state, bool window) {
    const fs::path binary = programDir() / "emberloft";
    if (window && !std::getenv("DISPLAY") && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return state.SkipWithError("no display and no xvfb-run");
    for (auto _ : state) {
        std::vector<double> first, second, firstWall;
        Launch a, b;
        for (int r = 0; r < kRuns; ++r) {
            fs::path data = fs::temp_directory_path() / ("emberloft-startup-" + std::to_string(::getpid()));
            fs::remove_all(data);
            fs::create_directories(data);
            bool ok = launch(binary, data, window, a) && launch(binary, data, window, b);
            fs::remove_all(data);
            if (!ok) return state.SkipWithError("the program did not run");
            first.push_back(a.firstFrameMs);
            second.push_back(b.firstFrameMs);
            firstWall.push_back(a.wallMs);
        }
        state.counters["first_launch_ms"] = median(first);
        state.counters["second_launch_ms"] = median(second);
        std::printf(
            "startup (%s): first frame %.1f ms after start on a first launch (%ld pictures drawn), %.1f ms on "
            "the second (%ld read from the art cache); medians of %d\n",
            window ? "window" : "headless", median(first), a.drawn, median(second), b.cached, kRuns);
    }
}

void BM_ColdStartHeadless(benchmark::State& state) { coldStart(state, false); }
void BM_ColdStartWindow(benchmark::State& state) { coldStart(state, true); }

// The same first launch of an older build, timed to its exit, beside this build's.
void BM_ColdStartAgainstOlderBuild(benchmark::State& state) {
    const char* before = std::getenv("EMBERLOFT_BEFORE");
    if (!before) return state.SkipWithError("set EMBERLOFT_BEFORE to an older emberloft to compare");
    for (auto _ : state) {
        for (bool window : {false, true}) {
            std::vector<double> older, now;
            for (int r = 0; r < kRuns; ++r)
                for (const fs::path& binary : {fs::path(before), programDir() / "emberloft"}) {
                    fs::path data =
                        fs::temp_directory_path() / ("emberloft-startup-" + std::to_string(::getpid()));
                    fs::remove_all(data);
                    fs::create_directories(data);
                    Launch l;
                    bool ok = launch(binary, data, window, l, binary == fs::path(before));
                    fs::remove_all(data);
                    if (!ok) return state.SkipWithError("a program did not run");
                    (binary == fs::path(before) ? older : now).push_back(l.wallMs);
                }
            std::printf(
                "startup (%s, first launch, start to exit after one frame): older build %.1f ms, this build "
                "%.1f ms; medians of %d alternating runs\n",
                window ? "window" : "headless", median(older), median(now), kRuns);
        }
    }
}

}  // namespace

BENCHMARK(BM_ColdStartHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartAgainstOlderBuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
