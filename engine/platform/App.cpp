#include "engine/platform/App.h"

#include "engine/object/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Config.h"

namespace engine {
namespace {
bool gPaused = false;
bool gFocused = true;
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
    if (!Engine::exists()) return {};
    return Engine::current().dataDir();
}

void App::quit() {
    if (Engine::exists()) Engine::current().quit();
}

void App::notifyPause(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    Log::info(paused ? "app: paused" : "app: resumed");
    if (Engine::exists()) Engine::current().setApplicationPaused(paused);
}

void App::notifyFocus(bool focused) {
    if (focused == gFocused) return;
    gFocused = focused;
    if (Engine::exists()) Engine::current().setApplicationFocus(focused);
}

bool App::isPaused() { return gPaused; }
bool App::isFocused() { return gFocused; }

void App::resetState() {
    gPaused = false;
    gFocused = true;
}

const char* platformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::IPhone: return "iphone";
        case Platform::Desktop: return "desktop";
    }
    return "desktop";
}

}  // namespace engine
