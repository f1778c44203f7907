// The emberloft executable: the game in a window, or headless for tests, bots and benchmarks.
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/DebugKeys.h"
#include "engine/core/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "game/core/LevelList.h"
#include "tools/Bot.h"
#include "tools/MenuBot.h"
#include "tools/ReplayProbe.h"
#include "tools/RunDriver.h"
#include "tools/Tools.h"

namespace {

// Set by SIGTERM, SIGINT or SIGHUP (the terminal that started the game closed): a request to quit, as
// closing the window is. The frame loop ends at the next frame and the program shuts down as on quit
// (settings flushed, stores closed) with status 0. A second signal while it does ends the program at once.
volatile std::sig_atomic_t gStopSignal = 0;

// Does only what a signal handler may: it writes one sig_atomic_t, or puts the default action back
// and raises the signal again. The signal is blocked while its own handler runs, so the raised one
// takes effect when the handler returns. The second signal may be of the other kind: SIGINT after
// SIGTERM ends the program as SIGINT.
void onStopSignal(int sig) {
    if (gStopSignal) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    // The number itself is kept, not just a flag, because main derives the logged name and the
    // exit code from it.
    gStopSignal = sig;
}

void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// Returns the exit code, so that main can leave with it in one statement. Used both when the
// window cannot open and when the renderer cannot attach to it.
int noDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "emberloft: cannot open a window: %s\n"
                 "There seems to be no display here. Run the game headless instead, for example:\n"
                 "  build/emberloft --headless --frames 600 --screenshot out.png\n",
                 why.c_str());
    return 1;
}

// The three frame loops test this between frames, so a frame that has begun is finished before the
// run ends.
bool stopRequested(const engine::Engine& engine) { return gStopSignal != 0 || engine.quitRequested(); }

struct Args {
    bool headless = false;
    bool checkContent = false;
    std::vector<std::string> formatPaths;  // --format-content
    bool noDraw = false;
    bool timeStart = false;
    bool fakeAds = false;
    bool bot = false;
    bool botNext = false;  // --bot-next
    std::string scene;
    // -1 stands for "not given"; parse refuses negative values, so it cannot come from the command
    // line.
    long frames = -1;
    uint64_t seed = 1;
    // Whether the option was typed, which the value cannot tell: --seed 1 looks just like the
    // default. The replay notice needs both flags, and sceneGiven also picks which bot plays.
    bool seedGiven = false, sceneGiven = false;
    std::string dataDir, contentDir, configFile, logFile, screenshot;
    tools::RunOptions run;
};

void usage() {
    std::puts(
        "usage: emberloft [--headless] [--scene NAME | --test-level] [--frames N] [--seed S] [--data-dir DIR]\n"
        "                 [--content DIR] [--config FILE] [--log FILE] [--screenshot FILE.png]\n"
        "                 [--no-draw] [--check-content] [--format-content PATH] [--bot] [--script FILE]\n"
        "                 [--record FILE] [--replay FILE [--watch]] [--screenshot-every N DIR] [--net]\n"
        "                 [--clock UNIX_SECONDS] [--time-start] [--fake-ads]\n"
        "Without --headless the game opens a window (F11 fullscreen, F1 debug overlay, M mute, Escape =\n"
        "back).\n"
        "--screenshot writes the last frame as PNG; --frames N stops after N frames; --no-draw (headless)\n"
        "skips drawing for fast bot and benchmark runs; --bot plays the level (drags the weapon, taps start\n"
        "and retry; without --scene it starts from the first scene, taps Play in the menu and goes back to\n"
        "the menu after each run; --bot-next: on to the next level by the results panel's Next).\n"
        "--test-level opens the developer's test level \"test\" (one of each mechanism; not on the level map,\n"
        "and the results panel's replay from it opens it again).\n"
        "--script plays timed input from a file of JSON lines, e.g. {\"t\": 1.5, \"tap\": [360, 1100]},\n"
        "{\"t\": 2, \"drag\": [[360, 900], [200, 850]], \"dur\": 0.5}, {\"frame\": 300, \"key\": \"back\"},\n"
        "{\"t\": 9, \"quit\": true} (720x1280 view pixels; t in seconds since start). --record writes every\n"
        "input event with its frame, the seed, the scene and the content hash; --replay plays a recording\n"
        "back headless (--watch: in a window). --watch without --replay reloads the running scene when a file\n"
        "under content/ changes (a file that does not read keeps the scene and says where it is broken). These and all headless runs reach only 127.0.0.1 with web\n"
        "requests (--net: any host, at the cost of exact replays), and their wall clock starts at --clock\n"
        "(Unix seconds; default: now in a window, 2026-01-01 headless, the recorded start in a replay).\n"
        "--format-content PATH (repeatable) rewrites content JSON files, or every one under a folder, with short\n"
        "values on one line, as they are written by hand.\n"
        "--screenshot-every N DIR writes DIR/frame_NNNNNN.png every N frames; --log FILE writes the log;\n"
        "--time-start logs how long the first frame took to draw and, in a window, what the frames after it\n"
        "took. --fake-ads shows the stand-in banner strip (a desktop has no banner fill: a developer's check\n"
        "of where the banner sits).");
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string_view s = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "emberloft: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        // A flag's text into `out` (a string or a path).
        auto text = [&](const char* flag, auto& out) {
            const char* v = value(flag);
            if (v) out = v;
            return v != nullptr;
        };
        auto number = [&](const char* flag, auto& out) {
            const char* v = value(flag);
            if (!v) return false;
            auto [p, ec] = std::from_chars(v, v + std::strlen(v), out);
            if (ec != std::errc() || *p) {
                std::fprintf(stderr, "emberloft: %s expects a number, got \"%s\"\n", flag, v);
                return false;
            }
            return true;
        };
        if (s == "--headless") a.headless = true;
        else if (s == "--no-draw") a.noDraw = true;
        else if (s == "--time-start") a.timeStart = true;
        else if (s == "--fake-ads") a.fakeAds = true;
        else if (s == "--bot") a.bot = true;
        else if (s == "--bot-next") a.bot = a.botNext = true;
        else if (s == "--check-content") a.checkContent = true;
        else if (s == "--format-content") {
            const char* v = value("--format-content");
            if (!v) return false;
            a.formatPaths.push_back(v);
        } else if (s == "--scene") {
            if (!text("--scene", a.scene)) return false;
            a.sceneGiven = true;
        } else if (s == "--test-level") {
            a.scene = "test";
            a.sceneGiven = true;
        } else if (s == "--script") {
            if (!text("--script", a.run.scriptFile)) return false;
        } else if (s == "--record") {
            if (!text("--record", a.run.recordFile)) return false;
        } else if (s == "--replay") {
            if (!text("--replay", a.run.replayFile)) return false;
        } else if (s == "--watch") a.run.watch = true;
        else if (s == "--net") a.run.keepNet = true;
        else if (s == "--clock") {
            if (!number("--clock", a.run.clock)) return false;
            // Seconds since 1970 up to the end of year 9999, the dates the clock can show.
            if (a.run.clock < 0 || a.run.clock > 253402300799) {
                std::fprintf(stderr,
                             "emberloft: --clock expects Unix seconds from 0 to 253402300799, got %lld\n",
                             static_cast<long long>(a.run.clock));
                return false;
            }
        } else if (s == "--screenshot-every") {
            if (!number("--screenshot-every", a.run.screenshotEvery)) return false;
            const char* v = value("--screenshot-every");
            if (!v) return false;
            a.run.screenshotDir = v;
        } else if (s == "--frames") {
            if (!number("--frames", a.frames)) return false;
            if (a.frames < 0 || a.frames > tools::kLastRunFrame) {
                std::fprintf(stderr,
                             "emberloft: --frames expects a number of frames from 0 to %ld, got %ld\n",
                             tools::kLastRunFrame, a.frames);
                return false;
            }
        } else if (s == "--seed") {
            if (!number("--seed", a.seed)) return false;
            a.seedGiven = true;
        } else if (s == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            if (!*v) {
                std::fprintf(stderr, "emberloft: --data-dir needs a folder, got an empty name\n");
                return false;
            }
            a.dataDir = v;
        } else if (s == "--content") {
            if (!text("--content", a.contentDir)) return false;
        } else if (s == "--config") {
            if (!text("--config", a.configFile)) return false;
        } else if (s == "--screenshot") {
            if (!text("--screenshot", a.screenshot)) return false;
        } else if (s == "--log") {
            if (!text("--log", a.logFile)) return false;
        } else if (s == "--help" || s == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "emberloft: unknown option \"%s\"\n", argv[i]);
            usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Cold start is timed from here to the first frame drawn (bench_startup reads the log line).
    const auto launched = std::chrono::steady_clock::now();
    Args args;
    if (!parse(argc, argv, args)) return 2;
    if (!args.formatPaths.empty()) return tools::formatContent(args.formatPaths);
    // A bad script or recording stops the run here, before the engine creates or touches the data folder.
    tools::RunDriver driver;
    std::string error;
    if (!driver.prepare(args.run, error)) {
        std::fprintf(stderr, "emberloft: %s\n", error.c_str());
        return 2;
    }
    if (!args.logFile.empty() && !engine::Log::setFile(args.logFile)) {
        std::fprintf(stderr, "emberloft: cannot write the log file %s\n", args.logFile.c_str());
        return 2;
    }
    // A config file asked for by name must be there and readable: running on the shipped values instead
    // would quietly talk to other hosts.
    if (!args.configFile.empty()) {
        std::string why;
        if (!engine::readJsonFile(args.configFile, why)) {
            std::fprintf(stderr, "emberloft: --config %s\n", why.c_str());
            return 2;
        }
    }

    engine::EngineOptions options;
    // Checking content needs no window; a replay is headless unless it is watched.
    options.headless = args.headless || args.checkContent || (driver.replay() && !args.run.watch);
    options.seed = args.seed;
    if (const tools::Recording* rec = driver.replay()) {
        if ((args.seedGiven && args.seed != rec->header().seed) ||
            (args.sceneGiven && args.scene != rec->header().scene))
            std::fprintf(
                stderr,
                "emberloft: a replay runs the recording's seed and scene; --seed and --scene are ignored\n");
        options.seed = rec->header().seed;
        options.frameTime = rec->header().frameTime;
        args.scene = rec->header().scene;
    }
    options.dataDir = args.dataDir;
    options.contentDir = args.contentDir;
    options.configFile = args.configFile;
    if (args.fakeAds) options.args.push_back("--fake-ads");
    // Before SDL starts, which keeps a handler that is already there.
    installStopSignals();
    // The window opens first: without a display that is said before anything else starts (the sound driver
    // would otherwise fill the terminal with its own complaints first), and the display connection is made
    // once. It outlives the engine (declared first).
    std::unique_ptr<engine::Window> window;
    std::chrono::steady_clock::time_point windowOpen = launched, rendererUp = launched;
    // A player's terminal shows what the player should know, warnings and errors; every line, debug ones
    // too, goes to the log file (the data folder's emberloft.log unless --log names one).
    if (!options.headless) engine::Log::setEchoLevel(engine::LogLevel::Warning);
    if (!options.headless) {
        std::string why;
        window = engine::Window::open("Emberloft", why);
        if (!window) return noDisplay(why);
        windowOpen = std::chrono::steady_clock::now();
    }
    game::registerGame();
    tools::registerToolTypes();
    engine::Engine engine(options);
    engine::installEngineModules(engine);
    app::DebugKeysSubsystem& debugKeys = app::installDebugKeys(engine);
    game::LevelList::addToBuildList();

    if (args.checkContent) return tools::checkContent();
    std::error_code ec;
    if (!std::filesystem::is_directory(engine.dataDir(), ec)) {
        std::fprintf(stderr, "emberloft: cannot create the data folder %s; nothing could be saved\n",
                     engine.dataDir().c_str());
        return 1;
    }
    if (window && args.logFile.empty()) engine::Log::setFile(engine.dataDir() / "emberloft.log");

    auto* render = engine.subsystem<engine::RenderSubsystem>();
    if (window) {
        // The app hands its window to the renderer.
        std::string why = "no renderer";
        if (!render || !render->attachWindow(window->handle(), why)) return noDisplay(why);
        debugKeys.setWindow(window.get());
        rendererUp = std::chrono::steady_clock::now();
    }

    // The engine with its window (when there is one) is up.
    const auto engineUp = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point sceneLoaded = engineUp;
    // Only on request: the times differ run to run, and logs of equal runs are compared whole.
    auto noteFirstFrame = [&, logged = !args.timeStart]() mutable {
        if (logged) return;
        logged = true;
        auto since = [&](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double, std::milli>(t - launched).count();
        };
        const auto now = std::chrono::steady_clock::now();
        char text[384];
        long drawn = render ? render->art().drawnCount() : 0,
             cached = render ? render->art().cachedCount() : 0;
        // The steady clock's own reading lets a launcher add the time before main() (loading libraries).
        std::snprintf(
            text, sizeof text,
            "app: first frame drawn %.1f ms after start (%ld pictures drawn, %ld from the art cache; "
            "window open at %.1f ms, renderer at %.1f ms, engine up at %.1f ms, scene loaded at %.1f "
            "ms; steady clock %.3f ms)",
            since(now), drawn, cached, since(windowOpen), since(rendererUp), since(engineUp),
            since(sceneLoaded), std::chrono::duration<double, std::milli>(now.time_since_epoch()).count());
        engine::Log::info(text);
    };

    if (render && args.noDraw && options.headless && args.screenshot.empty())
        render->setDrawingEnabled(false);

    std::string scene = args.scene;
    if (scene.empty()) {
        auto& build = engine::SceneManager::buildList();
        if (build.empty()) {
            engine::Log::error("app: the build list is empty and no --scene was given");
            return 1;
        }
        scene = build.front();
    }
    if (!engine::SceneManager::loadScene(scene)) return 1;
    sceneLoaded = std::chrono::steady_clock::now();
    if (!driver.begin(scene, options.seed, options.frameTime, options.headless, error)) {
        engine::Log::error("app: " + error);
        return 1;
    }

    // Without --scene the bot starts where a player does: the first scene, then the menu, then the level.
    tools::Bot levelBot;
    tools::MenuBot menuBot(tools::MenuBot::Options{.leaveByNext = args.botNext});
    auto botFrame = [&](double dt) {
        if (!args.bot) return;
        if (args.sceneGiven) levelBot.update(float(dt));
        else menuBot.update(float(dt));
    };
    long ran = 0;
    long limit = driver.frameLimit(args.frames, options.frameTime);
    if (options.headless) {
        long frames = limit >= 0 ? limit : args.run.scriptFile.empty() ? 600 : -1;
        while ((frames < 0 || ran < frames) && !stopRequested(engine)) {
            double dt = driver.frameTime(ran + 1, options.frameTime);
            driver.beforeFrame(ran + 1, dt);
            botFrame(dt);
            engine.runFrame(dt);
            noteFirstFrame();
            ++ran;
            driver.afterFrame(ran);
        }
    } else if (driver.replay()) {
        // Watching a replay: the recording's frame times, paced to real time; the window's own input is
        // not the game's (closing the window or Escape ends the watch).
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t start = SDL_GetPerformanceCounter();
        double due = 0;
        bool open = true;
        while (open && (limit < 0 || ran < limit) && !stopRequested(engine)) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
                    (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
                    open = false;
            double dt = driver.frameTime(ran + 1, options.frameTime);
            due += dt;
            double now = double(SDL_GetPerformanceCounter() - start) / freq;
            if (due > now) SDL_Delay(Uint32((due - now) * 1000));
            driver.beforeFrame(ran + 1, dt);
            botFrame(dt);
            engine.runFrame(dt);
            noteFirstFrame();
            ++ran;
            driver.afterFrame(ran);
        }
    } else {
        // Real frame time; vsync paces the loop, the limiter keeps fast displays at about 60 frames a second.
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        std::vector<float> frameMs;
        while ((limit < 0 || ran < limit) && !stopRequested(engine)) {
            if (!window->pumpEvents()) break;
            uint64_t now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / freq;
            if (dt < 1.0 / 62) {
                SDL_Delay(Uint32((1.0 / 60 - dt) * 1000));
                now = SDL_GetPerformanceCounter();
                dt = double(now - last) / freq;
            }
            last = now;
            if (ran == 0) dt = 1.0 / 60;
            driver.beforeFrame(ran + 1, dt);
            botFrame(dt);
            const auto frameStart = std::chrono::steady_clock::now();
            engine.runFrame(dt);
            if (args.timeStart)
                frameMs.push_back(
                    std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - frameStart)
                        .count());
            noteFirstFrame();
            ++ran;
            driver.afterFrame(ran);
        }
        // What a frame costs in this window with this renderer: update, drawing and presenting, not the
        // wait for the next one. The first frame (scene load, first pictures) is left out.
        if (frameMs.size() > 1) {
            std::vector<float> v(frameMs.begin() + 1, frameMs.end());
            auto at = [&](double q) {
                auto k = v.begin() + long(q * double(v.size() - 1));
                std::nth_element(v.begin(), k, v.end());
                return double(*k);
            };
            char text[160];
            std::snprintf(text, sizeof text,
                          "app: window frames took %.2f ms median, %.2f ms at p99 (%zu frames)", at(0.5),
                          at(0.99), v.size());
            engine::Log::info(text);
        }
    }
    driver.end(ran);
    if (args.bot && !args.sceneGiven)
        engine::Log::info("bot: tapped Play " + std::to_string(menuBot.plays()) +
                          " times in the menu and Menu " + std::to_string(menuBot.menuReturns()) +
                          " times on the results panel");
    engine::Log::info("app: ran " + std::to_string(ran) + " frames of \"" + scene + "\"");
    if (gStopSignal) {
        // A quit like any other: the engine's shut-down, as the program leaves main, writes the settings
        // and closes the stores.
        engine::Log::info(std::string("app: stopped by ") + (gStopSignal == SIGINT   ? "SIGINT"
                                                             : gStopSignal == SIGHUP ? "SIGHUP"
                                                                                     : "SIGTERM"));
        return 0;
    }

    if (!args.screenshot.empty()) {
        auto shot = engine::Screen::readPixels(
            {0, 0, float(engine::Screen::width()), float(engine::Screen::height())});
        if (!shot || !shot->savePNG(args.screenshot)) {
            engine::Log::error("app: cannot write the screenshot " + args.screenshot);
            return 1;
        }
        engine::Log::info("app: screenshot written to " + args.screenshot);
    }
    return 0;
}
