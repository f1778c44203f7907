/*
 * Turns scene names, aliases and build indices into queued load requests, and swaps the active
 * scene when the engine works through that queue. A request only checks that the scene exists and
 * appends to the engine's pending loads; completePendingLoad later tears down the old scene and
 * fills the new one from a registered builder or a content file. Builders are shared by the whole
 * program, while the build list and aliases belong to the running engine and are read on first
 * use.
 */
#include "engine/object/SceneManager.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/EngineAccess.h"
#include "engine/object/EngineState.h"
#include "engine/object/GameObject.h"
#include "engine/object/JsonFile.h"
#include "engine/object/ObjectAccess.h"

namespace engine {
namespace {
// Scenes made by code: registered with the types, for the whole program.
struct Builders {
    std::map<std::string, SceneManager::Builder> byName;
};
// Constructed on first call, so a builder registered during static initialisation finds the map
// ready.
Builders& builders() {
    static Builders b;
    return b;
}
// The build list read from the running engine's content (each engine reads its own).
struct BuildList {
    std::vector<std::string> build;
    bool buildLoaded = false;
    std::map<std::string, std::string> aliases;  // other name -> scene name
};
BuildList& reg() { return Engine::currentModuleState<BuildList>(); }
void loadBuildList() {
    auto& r = reg();
    if (r.buildLoaded) return;
    // Set before reading, so a missing or broken file is not read and logged again at every
    // lookup.
    r.buildLoaded = true;
    auto file = ContentLoader::contentDir() / "scenes" / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    auto doc = readJsonFile(file, error);
    if (!doc) return Log::error("scenes: " + error);
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
        return Log::error("scenes: " + file.string() + ": expected {\"scenes\": [names]}");
    // A bad entry is logged and skipped, and later scenes move down: ["A", 5, "B"] gives "B" index
    // 1.
    for (auto& n : (*doc)["scenes"]) {
        std::string message;
        if (!n.is_string())
            Log::error("scenes: " + file.string() + ": a scene name is a text, got " + n.dump());
        else if (ContentLoader::contentFile("scenes", n.get<std::string>(), ".json", message).empty())
            Log::error("scenes: " + file.string() + ": " + message);
        else r.build.push_back(n.get<std::string>());
    }
    // Reached only when "scenes" is a valid array; otherwise the aliases are not read either.
    if (doc->contains("aliases") && (*doc)["aliases"].is_object()) {
        for (auto& [alias, scene] : (*doc)["aliases"].items()) {
            if (scene.is_string()) r.aliases[alias] = scene.get<std::string>();
            else Log::error("scenes: " + file.string() + ": alias \"" + alias + "\" names no scene text");
        }
    }
}
// Empty when the name would lead out of content/scenes (logged).
std::filesystem::path sceneFile(const std::string& name) {
    std::string message;
    auto file = ContentLoader::contentFile("scenes", name, ".json", message);
    if (file.empty()) Log::error("scenes: " + message);
    return file;
}
}  // namespace

// The fresh value also clears buildLoaded, which is what makes the next lookup read the file. A
// list given to setBuildList is dropped too.
void SceneManager::reloadBuildList() { reg() = BuildList{}; }

void SceneManager::setBuildList(std::vector<std::string> names) {
    reg().build = std::move(names);
    // Keeps a later lookup from reading the file and appending its names to this list. Aliases
    // stay as they are, so none come from the file if it was not read before.
    reg().buildLoaded = true;
}

const std::vector<std::string>& SceneManager::buildList() {
    loadBuildList();
    return reg().build;
}

int SceneManager::buildIndexOf(const std::string& name) {
    auto& b = buildList();
    // For a name listed twice, the first position wins.
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return int(i);
    return -1;
}

void SceneManager::registerBuilder(const std::string& name, Builder builder) {
    builders().byName[name] = std::move(builder);
}

void SceneManager::forgetRegistrations() {
    builders() = Builders{};
    reg() = BuildList{};
}

// Returns a reference to the stored scene name or, without an alias, to the caller's own string,
// so that string must outlive the result.
const std::string& SceneManager::resolve(const std::string& name) {
    loadBuildList();
    auto it = reg().aliases.find(name);
    return it == reg().aliases.end() ? name : it->second;
}

bool SceneManager::exists(const std::string& alias) {
    const std::string& name = resolve(alias);
    if (name.empty()) return false;
    // Builders are asked first, so a scene made by code needs no file and its name is not checked
    // as a path.
    if (builders().byName.count(name)) return true;
    std::error_code ec;
    auto file = sceneFile(name);
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// All four load functions end here. Null means refused; otherwise the caller and the queue share
// the operation, and the active scene stays untouched until completePendingLoad.
static std::shared_ptr<AsyncOperation> request(const std::string& alias) {
    const std::string& name = SceneManager::resolve(alias);
    if (!SceneManager::exists(name)) {
        Log::error("scenes: cannot load unknown scene \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    detail::EngineAccess::state(Engine::current())
        .pendingLoads.push_back({name, SceneManager::buildIndexOf(name), op});
    return op;
}

// True means the load was queued, not that it has happened.
bool SceneManager::loadScene(const std::string& name) { return request(name) != nullptr; }

bool SceneManager::loadScene(int buildIndex) {
    auto& b = buildList();
    // An empty build list refuses every index, and the test for negatives must precede the size_t
    // cast below.
    if (buildIndex < 0 || buildIndex >= int(b.size())) {
        Log::error("scenes: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return loadScene(b[size_t(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    return request(name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto& b = buildList();
    if (buildIndex < 0 || buildIndex >= int(b.size())) {
        Log::error("scenes: no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return loadSceneAsync(b[size_t(buildIndex)]);
}

Scene& SceneManager::activeScene() { return *detail::EngineAccess::state(Engine::current()).active; }
Scene& SceneManager::persistentScene() { return *detail::EngineAccess::state(Engine::current()).persistent; }

void dontDestroyOnLoad(GameObject& go) {
    if (go.transform().parent()) {
        Log::warning("scenes: dontDestroyOnLoad works on root objects only (\"" + go.name() + "\")");
        return;
    }
    Scene* from = go.scene();
    Scene& to = SceneManager::persistentScene();
    // Nothing to move for an object outside any scene or one already in the persistent scene.
    if (!from || from == &to) return;
    // Between removal and addRoot this local is the object's only owner, so returning early in
    // between would destroy it.
    auto owned = detail::ObjectAccess::removeRoot(*from, &go);
    if (!owned) return;
    detail::ObjectAccess::addRoot(to, std::move(owned));
    // The object keeps its components and state; only its owner changes.
    detail::ObjectAccess::setScene(go, &to);
}

void Engine::completePendingLoad() {
    State& st = *state_;
    if (st.pendingLoads.empty()) return;
    // Only the newest request counts; earlier ones are reported done along with it.
    auto& next = st.pendingLoads.back();
    // Only the newest request's flag is looked at. While it is false the whole queue waits and the
    // old scene stays active.
    if (next.op && !next.op->allowSceneActivation) {
        detail::ObjectAccess::markLoadReady(*next.op);
        return;
    }
    // The queue is emptied before any scene code runs, so a load requested while objects are
    // destroyed or created waits for the next call instead of changing the list in use here.
    auto loads = std::move(st.pendingLoads);
    st.pendingLoads.clear();
    auto load = loads.back();

    Scene* old = st.active.get();
    // Walks a snapshot, since destroying roots changes the live list.
    for (auto* r : old->roots()) destroyNow(*r);
    // Must come before the reset: subsystems are handed the old scene, which has to exist still.
    for (auto& s : subsystems_) s->sceneDestroyed(*old);
    st.active.reset();
    // Drops queued destroys whose target went with the old scene; those with a living target, such
    // as a persistent object, stay queued.
    st.destroys.erase(
        std::remove_if(st.destroys.begin(), st.destroys.end(), [](auto& d) { return !d.target; }),
        st.destroys.end());

    // From the reset until this assignment there is no active scene, so nothing in between may
    // call activeScene().
    st.active = std::make_unique<Scene>(load.name, load.buildIndex);
    st.clock.levelLoadTime = st.clock.time;
    // Runs before the scene is filled, so subsystems are ready when the first object arrives.
    for (auto& s : subsystems_) s->sceneCreated(*st.active);
    auto& byName = builders().byName;
    if (auto it = byName.find(load.name); it != byName.end()) {
        it->second(*st.active);
    } else {
        ContentLoader::loadSceneFile(sceneFile(load.name), *st.active);
    }
    Log::info("scenes: loaded \"" + load.name + "\"");
    // Marked last, so whoever waits on an operation finds the new scene in place. With A, B and C
    // queued together, only C is loaded but all three report done.
    for (auto& l : loads)
        if (l.op) detail::ObjectAccess::markLoadDone(*l.op);
}

}  // namespace engine
