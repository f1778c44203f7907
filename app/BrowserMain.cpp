// The emberloft page: the game in the browser's canvas. The browser owns the frame loop: each animation
// frame it calls back, the game runs one frame and hands control back (nothing here blocks). The page
// passes its address's query as arguments: ?scene=E1&seed=3&bot&fixed&bench=600&shot=300.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/core/Const.h"
#include "tools/Bot.h"
#include "tools/MenuBot.h"
#include "tools/ReplayProbe.h"

namespace {

struct PageArgs {
    std::string scene;
    uint64_t seed = 1;
    bool bot = false;       // the bot plays from the first scene, Play in the menu included
    bool levelBot = false;  // the bot plays the levels a player opens (the menu is the player's)
    bool fixed = false;     // every frame advances 1/60 s, as a headless run's do (tests, the bench)
    long bench = 0;         // frames to time after the first, then the figures go to the page
    long shot = -1;         // the frame whose picture the page may read (/shot.png)
    bool noDraw = false;    // the game runs undrawn (the bench's split of a frame's cost)
};

PageArgs parse(int argc, char** argv) {
    PageArgs a;
    for (int i = 1; i < argc; ++i) {
        std::string_view s = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (s == "--scene") a.scene = next();
        else if (s == "--seed") a.seed = std::strtoull(next(), nullptr, 10);
        else if (s == "--bot") a.bot = true;
        else if (s == "--levelbot") a.levelBot = true;
        else if (s == "--fixed") a.fixed = true;
        else if (s == "--bench") a.bench = std::strtol(next(), nullptr, 10);
        else if (s == "--shot") a.shot = std::strtol(next(), nullptr, 10);
        else if (s == "--no-draw") a.noDraw = true;
        else if (s == "--report") continue;  // the page's own (web/pre.js)
        else engine::Log::warning("page: unknown argument \"" + std::string(s) + "\"");
    }
    return a;
}

// What lives as long as the page: the browser never returns from main's loop.
struct Page {
    PageArgs args;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    tools::Bot levelBot;
    tools::MenuBot menuBot;
    long frames = 0;
    double last = 0;
    std::vector<double> frameMs, intervalMs;
    bool seenMenu = false;
    // Whether the player has gone from the main menu into another scene (a level, or its loading scene).
    bool leftMenu() {
        bool inMenu = engine::SceneManager::activeScene().name() == engine::SceneManager::resolve("mainMenu");
        seenMenu = seenMenu || inMenu;
        return seenMenu && !inMenu;
    }
};
Page* gPage = nullptr;

// clang-format off
EM_JS(void, jsReport, (const char* scene, long frame), {
    var s = Module.emberloftState || (Module.emberloftState = {});
    s.scene = UTF8ToString(scene);
    s.frame = frame;
});
EM_JS(void, jsBench, (const char* json), {
    Module.emberloftBench = JSON.parse(UTF8ToString(json));
    // ?report: the figures also go back to the server that served the page (make bench-web's).
    if (new URLSearchParams(location.search).has("report"))
        fetch("report", {method: "POST", body: UTF8ToString(json)});
});
// Waits until the GPU has drawn what the frame sent it (WebGL), so a timed frame includes its drawing.
EM_JS(void, jsFinishDrawing, (), {
    if (typeof GLctx !== "undefined" && GLctx) GLctx.finish();
});
EM_JS(void, jsShot, (), {
    Module.emberloftShot = true;
});
// clang-format on

// A frame's work (the game's update, its drawing, and the GPU's share of it) and the time from one
// animation frame to the next (what the player sees: at best the display's refresh).
void reportBench(std::vector<double> v, std::vector<double> gaps) {
    std::sort(v.begin(), v.end());
    std::sort(gaps.begin(), gaps.end());
    auto at = [](const std::vector<double>& x, double q) { return x[size_t(q * double(x.size() - 1))]; };
    char text[300];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %zu, \"medianMs\": %.3f, \"p99Ms\": %.3f, \"maxMs\": %.3f, "
                  "\"intervalMedianMs\": %.3f, \"intervalP99Ms\": %.3f}",
                  v.size(), at(v, 0.5), at(v, 0.99), v.back(), at(gaps, 0.5), at(gaps, 0.99));
    engine::Log::info(std::string("page: frames took ") + text);
    jsBench(text);
}

void frame(void*) {
    Page& p = *gPage;
    if (!p.window->pumpEvents()) return;
    const double now = emscripten_get_now(), gap = now - p.last;
    // A hidden tab gets no frames; the first after it must not jump the game ahead.
    double dt = p.args.fixed ? 1.0 / 60 : std::clamp(gap / 1000.0, 1.0 / 240, 1.0 / 20);
    if (p.frames == 0) dt = 1.0 / 60;
    p.last = now;
    if (p.args.bot && p.args.scene.empty()) p.menuBot.update(float(dt));
    else if (p.args.bot || (p.args.levelBot && p.leftMenu())) p.levelBot.update(float(dt));
    const double start = emscripten_get_now();
    p.engine->runFrame(dt);
    if (p.args.bench > 0) jsFinishDrawing();
    const double took = emscripten_get_now() - start;
    ++p.frames;
    if (p.args.bench > 0 && p.frames > 1 && long(p.frameMs.size()) < p.args.bench) {
        p.frameMs.push_back(took);
        p.intervalMs.push_back(gap);
        if (long(p.frameMs.size()) == p.args.bench) reportBench(p.frameMs, p.intervalMs);
    }
    if (p.frames == p.args.shot) {
        auto shot = engine::Screen::readPixels(
            {0, 0, float(engine::Screen::width()), float(engine::Screen::height())});
        if (shot && shot->savePNG("/shot.png")) jsShot();
        else engine::Log::error("page: cannot keep the picture of frame " + std::to_string(p.frames));
    }
    jsReport(engine::SceneManager::activeScene().name().c_str(), p.frames);
}

}  // namespace

// The page reads saved whole numbers through this (its tests check that a run's save outlives a reload).
extern "C" EMSCRIPTEN_KEEPALIVE int emberloft_saved_int(const char* key, int fallback) {
    return engine::SaveStore::load(key, game::Const::FILECOMMON, int32_t(fallback));
}

// Where the object at `path` shows, in the game's view pixels (720 × 1280, y down): "[x, y, w, h]", or ""
// when it is not on screen. The page's tests tap buttons through it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* emberloft_screen_rect(const char* path) {
    static std::string out;
    out.clear();
    auto* go = engine::GameObject::find(path);
    auto* rt = go && go->activeInHierarchy() ? go->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return out.c_str();
    engine::Rect r = rt->screenRect();
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f, %.1f, %.1f, %.1f]", r.x, r.y, r.width, r.height);
    out = text;
    return out.c_str();
}

int main(int argc, char** argv) {
    gPage = new Page();
    Page& p = *gPage;
    p.args = parse(argc, argv);
    engine::browser::watchStoreWrites();

    std::string why;
    p.window = engine::Window::open("Emberloft", why);
    if (!p.window) {
        engine::Log::error("page: no canvas to draw on: " + why);
        return 1;
    }
    game::registerGame();
    tools::registerToolTypes();
    engine::EngineOptions options;
    // A player's page: the sound plays, links open tabs, web requests go where they point.
    options.headless = false;
    options.seed = p.args.seed;
    options.dataDir = engine::browser::savedDataDir();
    options.contentDir = "/content";
    p.engine = std::make_unique<engine::Engine>(options);
    engine::installEngineModules(*p.engine);
    auto* render = p.engine->subsystem<engine::RenderSubsystem>();
    if (!render || !render->attachWindow(p.window->handle(), why)) {
        engine::Log::error("page: no renderer: " + why);
        return 1;
    }
    if (p.args.noDraw) render->setDrawingEnabled(false);
    std::string scene = p.args.scene;
    if (scene.empty()) {
        auto& build = engine::SceneManager::buildList();
        if (build.empty()) {
            engine::Log::error("page: the build list is empty");
            return 1;
        }
        scene = build.front();
    }
    if (!engine::SceneManager::loadScene(scene)) return 1;
    p.last = emscripten_get_now();
    // 0: the browser's own pace (its animation frames); never returns.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
    return 0;
}
