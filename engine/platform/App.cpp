/*
 * Answers questions about the application from the config and passes pause, focus and quit
 * requests on to the running engine. The pause and focus flags are kept per engine, so a notice is
 * compared with the last known state and only a real change is forwarded.
 */
#include "engine/platform/App.h"

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/platform/Config.h"

namespace engine {
namespace {
struct AppState {
    bool paused = false;
    bool focused = true;
};
AppState& st() { return Engine::currentModuleState<AppState>(); }
}  // namespace

std::string App::packageId() { return Config::getString("app.packageId", "com.example.emberloft"); }

Platform App::platform() {
    std::string p = Config::getString("app.platform", "android");
    if (p == "android") return Platform::Android;
    if (p == "iphone") return Platform::IPhone;
    if (p == "desktop") return Platform::Desktop;
    Log::warning("app: unknown platform \"" + p + "\" in the config; using desktop");
    return Platform::Desktop;
}

std::filesystem::path App::dataPath() {
    // Without an engine the result is an empty path, which callers must not take for a usable
    // folder.
    if (!Engine::exists()) return {};
    return Engine::current().dataDir();
}

void App::quit() {
    if (Engine::exists()) Engine::current().quit();
}

void App::notifyPause(bool paused) {
    if (paused == st().paused) return;
    // Stored before the engine is told, so code that runs during the engine's notification already
    // sees the new state in isPaused().
    st().paused = paused;
    Log::info(paused ? "app: paused" : "app: resumed");
    if (Engine::exists()) Engine::current().setApplicationPaused(paused);
}

void App::notifyFocus(bool focused) {
    if (focused == st().focused) return;
    st().focused = focused;
    if (Engine::exists()) Engine::current().setApplicationFocus(focused);
}

bool App::isPaused() { return st().paused; }
bool App::isFocused() { return st().focused; }

const char* platformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::IPhone: return "iphone";
        case Platform::Desktop: return "desktop";
    }
    return "desktop";
}

}  // namespace engine
