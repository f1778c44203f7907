// The emberloft executable: the game in a window, or headless for tests, bots and benchmarks.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "tools/Bot.h"
#include "tools/Tools.h"

namespace {

struct Args {
    bool headless = false;
    bool checkContent = false;
    bool noDraw = false;
    bool bot = false;
    std::string scene;
    long frames = -1;
    uint64_t seed = 1;
    std::string dataDir, contentDir, configFile, logFile, screenshot;
};

void usage() {
    std::puts(
        "usage: emberloft [--headless] [--scene NAME] [--frames N] [--seed S] [--data-dir DIR]\n"
        "                 [--content DIR] [--config FILE] [--log FILE] [--screenshot FILE.png]\n"
        "                 [--no-draw] [--check-content] [--bot]\n"
        "Without --headless the game opens a window (F11 fullscreen, F1 debug overlay, Escape = back).\n"
        "--screenshot writes the last frame as PNG; --frames N stops after N frames; --no-draw (headless)\n"
        "skips drawing for fast bot and benchmark runs; --bot plays the level (drags the weapon, taps start\n"
        "and retry).");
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
        else if (s == "--bot") a.bot = true;
        else if (s == "--check-content") a.checkContent = true;
        else if (s == "--scene") { const char* v = value("--scene"); if (!v) return false; a.scene = v; }
        else if (s == "--frames") { if (!number("--frames", a.frames)) return false; }
        else if (s == "--seed") { if (!number("--seed", a.seed)) return false; }
        else if (s == "--data-dir") { const char* v = value("--data-dir"); if (!v) return false; a.dataDir = v; }
        else if (s == "--content") { const char* v = value("--content"); if (!v) return false; a.contentDir = v; }
        else if (s == "--config") { const char* v = value("--config"); if (!v) return false; a.configFile = v; }
        else if (s == "--screenshot") { const char* v = value("--screenshot"); if (!v) return false; a.screenshot = v; }
        else if (s == "--log") { const char* v = value("--log"); if (!v) return false; a.logFile = v; }
        else if (s == "--help" || s == "-h") { usage(); std::exit(0); }
        else {
            std::fprintf(stderr, "emberloft: unknown option \"%s\"\n", argv[i]);
            usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) return 2;
    if (!args.logFile.empty()) engine::Log::setFile(args.logFile);

    engine::EngineOptions options;
    // Checking content needs no window.
    options.headless = args.headless || args.checkContent;
    options.seed = args.seed;
    options.dataDir = args.dataDir;
    options.contentDir = args.contentDir;
    options.configFile = args.configFile;
    game::registerGame();
    engine::Engine engine(options);

    if (args.checkContent) return tools::checkContent();

    auto* render = engine.subsystem<engine::RenderSystem>();
    if (!options.headless && (!render || !render->hasWindow())) {
        std::fprintf(stderr,
                     "emberloft: cannot open a window: %s\n"
                     "There seems to be no display here. Run the game headless instead, for example:\n"
                     "  build/emberloft --headless --frames 600 --screenshot out.png\n",
                     render && !render->windowError().empty() ? render->windowError().c_str() : "no renderer");
        return 1;
    }

    if (render && args.noDraw && options.headless && args.screenshot.empty()) render->setDrawingEnabled(false);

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

    tools::Bot bot;
    long ran = 0;
    if (options.headless) {
        long frames = args.frames >= 0 ? args.frames : 600;
        for (; ran < frames && !engine.quitRequested(); ++ran) {
            if (args.bot) bot.update(float(options.frameTime));
            engine.runFrame();
        }
    } else {
        // Real frame time; vsync paces the loop, the limiter keeps fast displays at about 60 frames a second.
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        engine::Window* window = render->window();
        while ((args.frames < 0 || ran < args.frames) && !engine.quitRequested()) {
            if (!window->pumpEvents()) break;
            uint64_t now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / freq;
            if (dt < 1.0 / 62) {
                SDL_Delay(Uint32((1.0 / 60 - dt) * 1000));
                now = SDL_GetPerformanceCounter();
                dt = double(now - last) / freq;
            }
            last = now;
            if (args.bot) bot.update(float(dt));
            engine.runFrame(ran == 0 ? 1.0 / 60 : dt);
            ++ran;
        }
    }
    engine::Log::info("app: ran " + std::to_string(ran) + " frames of \"" + scene + "\"");

    if (!args.screenshot.empty()) {
        auto shot = engine::Screen::readPixels({0, 0, float(engine::Screen::width()), float(engine::Screen::height())});
        if (!shot || !shot->savePNG(args.screenshot)) {
            engine::Log::error("app: cannot write the screenshot " + args.screenshot);
            return 1;
        }
        engine::Log::info("app: screenshot written to " + args.screenshot);
    }
    return 0;
}
