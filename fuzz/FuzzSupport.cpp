#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/object/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/storage/SaveStore.h"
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
    static std::unique_ptr<engine::Engine> engine = [] {
        quietLog();
        scratchDir() = std::filesystem::temp_directory_path() / ("emberloft-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratchDir());
        std::filesystem::create_directories(scratchDir());
        std::atexit(removeScratch);
        // The store's list of open files must outlive the engine, whose storage closes it at exit:
        // made first, it is destroyed last.
        engine::SaveStore::closeAll();
        game::registerGame();
        engine::EngineOptions o;
        o.headless = true;
        o.dataDir = scratchDir();
        auto e = std::make_unique<engine::Engine>(o);
        if (auto* render = engine::RenderSubsystem::instance()) render->setDrawingEnabled(false);
        return e;
    }();
    return *engine;
}

void replaceDataFolder(const std::string& name, std::string_view bytes) {
    const auto& dir = headlessEngine().dataDir();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace fuzz
