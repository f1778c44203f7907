// The scene list ("content/scenes/build.json"): any bytes give a list of plain scene names (others refused
// with a log line) and aliases, and every name asked for resolves without leaving content/scenes.
#include <fstream>

#include "engine/object/ContentLoader.h"
#include "engine/object/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    static const auto dir = [&] {
        auto d = engine.dataDir().parent_path() / (engine.dataDir().filename().string() + "-content");
        std::filesystem::create_directories(d / "scenes");
        engine::ContentLoader::setContentDir(d);
        return d;
    }();
    std::ofstream(dir / "scenes" / "build.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::SceneManager::reloadBuildList();
    const auto& list = engine::SceneManager::buildList();
    for (const std::string& name : list) {
        std::string message;
        if (engine::ContentLoader::contentFile("scenes", name, ".json", message).empty()) __builtin_trap();
        if (engine::SceneManager::buildIndexOf(name) < 0) __builtin_trap();
    }
    for (const char* name : {"MainMenu", "E1", "..", "a/b"}) {
        engine::SceneManager::resolve(name);
        engine::SceneManager::exists(name);
    }
    return 0;
}
