#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/object/JsonFile.h"
#include "engine/render/RenderSubsystem.h"
#include "game/Game.h"

namespace fuzz {
namespace {

std::filesystem::path& scratchDir() {
    static std::filesystem::path dir;
    return dir;
}

void removeScratch() {
    std::error_code ec;
    if (!scratchDir().empty()) std::filesystem::remove_all(scratchDir(), ec);
}

}  // namespace

void quietLog() {
    // No level is above Error: one past it echoes nothing.
    engine::Log::setEchoLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
    engine::Log::clear();
}

std::optional<nlohmann::json> json(const uint8_t* data, size_t size) {
    std::string error;
    return engine::parseJson(text(data, size), error);
}

engine::Engine& headlessEngine() {
    // Never torn down: the engine's teardown reaches into caches (resources, open stores) that are made
    // after it and so are gone by the time a static made before them would be destroyed at exit.
    static engine::Engine* engine = [] {
        quietLog();
        scratchDir() =
            std::filesystem::temp_directory_path() / ("emberloft-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratchDir());
        std::filesystem::create_directories(scratchDir());
        std::atexit(removeScratch);
        game::registerGame();
        engine::EngineOptions o;
        o.headless = true;
        o.dataDir = scratchDir();
        auto* e = new engine::Engine(o);
        if (auto* render = engine::RenderSubsystem::instance()) render->setDrawingEnabled(false);
        return e;
    }();
    return *engine;
}

void replaceDataFolder(const std::string& name, std::string_view bytes) {
    const auto& dir = headlessEngine().dataDir();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz
