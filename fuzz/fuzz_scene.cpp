// Scene and prefab files into a running headless engine with the game's components: loaded (references,
// bound calls, prefab instances from the real content), woken and run for a few frames, then unloaded.
// An object file without "objects" is read as a prefab and instantiated into the scene.
#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/Game.h"

namespace {
std::string gInput;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = fuzz::headlessEngine();
    static bool registered = [] {
        engine::SceneManager::registerBuilder("FuzzScene", [](engine::Scene& scene) {
            engine::ContentLoader::loadSceneJson(gInput, "scenes/FuzzScene.json", scene);
        });
        engine::SceneManager::registerBuilder("FuzzEmpty", [](engine::Scene&) {});
        return true;
    }();
    (void)registered;
    fuzz::quietLog();
    engine::ContentLoader::clearErrors();
    game::resetProcessState();
    gInput.assign(reinterpret_cast<const char*>(data), size);
    engine::SceneManager::loadScene("FuzzScene");
    engine.runFrame(1.0 / 60);
    std::vector<engine::ContentError> errors;
    if (auto prefab = engine::ContentLoader::loadPrefabJson(gInput, "resources/Fuzz.json", errors))
        engine::instantiate(*prefab, engine::Vec3{0, 1, 0}, engine::Vec3{});
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0 / 60);
    // Back to nothing, so the next input starts alike (whatever scene this one asked for).
    engine::SceneManager::loadScene("FuzzEmpty");
    engine.runFrame(1.0 / 60);
    return 0;
}
