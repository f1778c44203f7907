// Cold start of the real program, from launch to the first drawn frame that shows the game: level E1 as the
// first scene (the build list's first scene, the Intro, starts on a blank cream frame that shows nothing
// yet, so its first frame says little about how soon a player sees the game), headless and in a window. The window cases run on the display this bench runs under (DISPLAY; for example under
// `xvfb-run -a`) and are skipped, saying so, without one; sounds go through SDL's dummy audio driver, so
// they are synthesized as in a real window. A first launch has an empty art cache and draws every picture
// it shows; the second launch on the same data folder reads them back. Each case runs several times (a
// fresh data folder for each first launch); medians are printed.
//
// Two figures per launch: from main() to the first frame, as the program logs it, and from the moment
// this bench starts the process to that frame (loading the program's libraries included), from the
// steady clock reading the program logs with it.
//
// In a window the renderer the program picks is timed beside SDL's GL renderer forced
// (SDL_RENDER_DRIVER=opengl), start and frame time both: the frames of E1 played by the bot.
//
// EMBERLOFT_BEFORE=/path/to/an/older/emberloft times that binary too, alternating with this one, for a
// before-and-after figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 7;

fs::path programDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Launch {
    double firstFrameMs = -1;    // main() to the first frame, logged by the program; -1 when it did not say
    double spawnToFrameMs = -1;  // process start to the first frame
    double wallMs = 0;           // process start to exit
    long drawn = 0, cached = 0;
    double frameMedianMs = -1, frameP99Ms = -1;  // the window's frames after the first
    std::string renderer;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs the program with `args` and the extra environment `env`, its output to /dev/null; its exit status.
int run(const fs::path& binary, const std::vector<std::string>& args, const std::vector<std::string>& env,
        double& startedMs) {
    std::vector<std::string> argStore{binary.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(env);
    for (char** e = environ; *e; ++e) {
        std::string_view kv(*e);
        bool overridden = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return kv.substr(0, kv.find('=') + 1) == std::string_view(mine).substr(0, mine.find('=') + 1);
        });
        if (!overridden) envStore.emplace_back(kv);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    startedMs = steadyMs();
    int rc = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One launch on `data`: one frame of E1 as the first scene, or `frames` frames of it with the bot.
// `older`: a build without --time-start.
bool launch(const fs::path& binary, const fs::path& data, bool window, Launch& out,
            const std::vector<std::string>& env = {}, bool older = false, int frames = 1) {
    fs::path log = data / "startup.log";
    std::vector<std::string> args;
    if (!window) args.push_back("--headless");
    if (!older) args.push_back("--time-start");
    args.insert(args.end(), {"--scene", "E1"});
    if (frames > 1) args.push_back("--bot");
    args.insert(args.end(),
                {"--frames", std::to_string(frames), "--data-dir", data.string(), "--log", log.string()});
    std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
    environment.insert(environment.end(), env.begin(), env.end());
    double started = 0;
    int rc = run(binary, args, environment, started);
    out.wallMs = steadyMs() - started;
    if (rc != 0) return false;
    std::string text = slurp(log);
    if (auto at = text.find("app: first frame drawn "); at != std::string::npos) {
        std::sscanf(text.c_str() + at, "app: first frame drawn %lf ms after start (%ld pictures drawn, %ld",
                    &out.firstFrameMs, &out.drawn, &out.cached);
        double clock = 0;
        if (auto c = text.find("steady clock ", at);
            c != std::string::npos && std::sscanf(text.c_str() + c, "steady clock %lf", &clock) == 1)
            out.spawnToFrameMs = clock - started;
    }
    if (auto at = text.find("app: window frames took "); at != std::string::npos)
        std::sscanf(text.c_str() + at, "app: window frames took %lf ms median, %lf ms at p99",
                    &out.frameMedianMs, &out.frameP99Ms);
    if (auto at = text.find("render: window renderer \""); at != std::string::npos) {
        at += std::strlen("render: window renderer \"");
        out.renderer = text.substr(at, text.find('"', at) - at);
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

fs::path freshDataDir() {
    fs::path data = fs::temp_directory_path() / ("emberloft-startup-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
}

bool haveDisplay(benchmark::State& state, const char* what) {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    std::printf(
        "startup (%s): skipped, no DISPLAY here (run this bench in a desktop session or under "
        "`xvfb-run -a`)\n",
        what);
    state.SkipWithError("no DISPLAY");
    return false;
}

void coldStart(benchmark::State& state, bool window, const std::vector<std::string>& env, const char* label) {
    const fs::path binary = programDir() / "emberloft";
    if (window && !haveDisplay(state, label)) return;
    for (auto _ : state) {
        std::vector<double> first, second, firstSpawn, secondSpawn;
        Launch a, b;
        for (int r = 0; r < kRuns; ++r) {
            fs::path data = freshDataDir();
            bool ok = launch(binary, data, window, a, env) && launch(binary, data, window, b, env);
            fs::remove_all(data);
            if (!ok) return state.SkipWithError("the program did not run");
            first.push_back(a.firstFrameMs);
            second.push_back(b.firstFrameMs);
            firstSpawn.push_back(a.spawnToFrameMs);
            secondSpawn.push_back(b.spawnToFrameMs);
        }
        state.counters["first_launch_ms"] = median(first);
        state.counters["second_launch_ms"] = median(second);
        state.counters["first_from_spawn_ms"] = median(firstSpawn);
        std::string where = window ? std::string(" on DISPLAY ") + std::getenv("DISPLAY") + ", renderer \"" +
                                         a.renderer + "\""
                                   : "";
        std::printf(
            "startup (%s%s): first frame of E1 %.1f ms after main() on a first launch (%ld pictures drawn), %.1f ms "
            "on the second (%ld read from the art cache); from process start %.1f ms / %.1f ms; medians of "
            "%d\n",
            label, where.c_str(), median(first), a.drawn, median(second), b.cached, median(firstSpawn),
            median(secondSpawn), kRuns);
    }
}

void BM_ColdStartHeadless(benchmark::State& state) { coldStart(state, false, {}, "headless"); }
void BM_ColdStartWindow(benchmark::State& state) { coldStart(state, true, {}, "window"); }
void BM_ColdStartWindowGl(benchmark::State& state) {
    coldStart(state, true, {"SDL_RENDER_DRIVER=opengl"}, "window, SDL_RENDER_DRIVER=opengl");
}

// What a frame of E1 under the bot costs in the window, with the renderer the program picks and with GL.
void BM_WindowFrames(benchmark::State& state) {
    const fs::path binary = programDir() / "emberloft";
    if (!haveDisplay(state, "window frames")) return;
    constexpr int kFrames = 600;
    for (auto _ : state) {
        for (const char* driver : {"", "opengl"}) {
            std::vector<double> med, p99;
            Launch l;
            for (int r = 0; r < 3; ++r) {
                fs::path data = freshDataDir();
                std::vector<std::string> env;
                if (*driver) env.push_back(std::string("SDL_RENDER_DRIVER=") + driver);
                bool ok = launch(binary, data, true, l, env, false, kFrames);
                fs::remove_all(data);
                if (!ok || l.frameMedianMs < 0) return state.SkipWithError("the program did not run");
                med.push_back(l.frameMedianMs);
                p99.push_back(l.frameP99Ms);
            }
            std::printf(
                "window frames of E1 under the bot (renderer \"%s\"%s, DISPLAY %s): %.2f ms median, "
                "%.2f ms p99 (medians of 3 runs of %d frames)\n",
                l.renderer.c_str(), *driver ? ", forced" : ", as picked", std::getenv("DISPLAY"), median(med),
                median(p99), kFrames);
            state.counters[*driver ? "gl_frame_ms" : "picked_frame_ms"] = median(med);
        }
    }
}

// An older build beside this one, in alternating runs: first and second launch, main() to the first frame
// as each logs it (a build too old for --time-start is timed to its exit instead).
void BM_ColdStartAgainstOlderBuild(benchmark::State& state) {
    const char* before = std::getenv("EMBERLOFT_BEFORE");
    if (!before) return state.SkipWithError("set EMBERLOFT_BEFORE to an older emberloft to compare");
    const fs::path older(before), now = programDir() / "emberloft";
    for (auto _ : state) {
        for (bool window : {false, true}) {
            if (window && !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"))) {
                std::printf("startup (window, against the older build): skipped, no DISPLAY here\n");
                continue;
            }
            std::vector<double> first[2], second[2], wall[2];
            bool logs[2] = {true, true};
            for (int r = 0; r < kRuns; ++r)
                for (int which = 0; which < 2; ++which) {
                    const fs::path& binary = which == 0 ? older : now;
                    fs::path data = freshDataDir();
                    Launch a, b;
                    bool ok = launch(binary, data, window, a, {}, !logs[which]);
                    if (!ok && logs[which]) {  // perhaps a build that does not know --time-start
                        logs[which] = false;
                        ok = launch(binary, data, window, a, {}, true);
                    }
                    ok = ok && launch(binary, data, window, b, {}, !logs[which]);
                    fs::remove_all(data);
                    if (!ok) return state.SkipWithError("a program did not run");
                    first[which].push_back(logs[which] ? a.firstFrameMs : a.wallMs);
                    second[which].push_back(logs[which] ? b.firstFrameMs : b.wallMs);
                    wall[which].push_back(a.wallMs);
                }
            std::printf(
                "startup (%s), older build / this build: first launch %.1f / %.1f ms, second %.1f / %.1f ms "
                "(main() to the first frame%s); start to exit after one frame %.1f / %.1f ms; medians of %d "
                "alternating runs\n",
                window ? "window" : "headless", median(first[0]), median(first[1]), median(second[0]),
                median(second[1]), logs[0] ? "" : "; the older build's to its exit", median(wall[0]),
                median(wall[1]), kRuns);
        }
    }
}

}  // namespace

BENCHMARK(BM_ColdStartHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartWindowGl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartAgainstOlderBuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
