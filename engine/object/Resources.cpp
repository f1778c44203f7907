#include "engine/object/Resources.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {
namespace {
// What an engine loaded (and failed to load); its own, unloaded when it ends.
struct Cache {
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> items;
    std::map<std::pair<std::type_index, std::string>, std::string> failures;
    // Loaded with a fault (a stand-in for a broken file): the object is kept and the message repeated.
    std::map<std::pair<std::type_index, std::string>, std::string> faults;
    // Resources being made right now, outermost first: one that asks for itself again is an include cycle.
    std::vector<std::pair<std::type_index, std::string>> loading;
};
Cache& cache() { return Engine::currentModuleState<Cache>(); }
// How each kind of resource is made: code, registered once for the process like the component types.
std::unordered_map<std::type_index, Resources::Loader>& loaders() {
    static std::unordered_map<std::type_index, Resources::Loader> byType;
    return byType;
}
}  // namespace

void Resources::registerLoader(std::type_index type, Loader loader) { loaders()[type] = std::move(loader); }

Object* Resources::tryLoad(std::type_index type, const std::string& path, std::string& message) {
    auto& c = cache();
    auto key = std::make_pair(type, path);
    if (auto it = c.items.find(key); it != c.items.end()) {
        if (auto f = c.faults.find(key); f != c.faults.end()) message = f->second;
        return it->second.get();
    }
    if (auto it = c.failures.find(key); it != c.failures.end()) {
        message = it->second;
        return nullptr;
    }
    if (auto it = std::find(c.loading.begin(), c.loading.end(), key); it != c.loading.end()) {
        // Not cached as a failure: the outer load reports it, and the file may be mended and loaded again.
        message = "\"" + path + "\" includes itself (";
        for (; it != c.loading.end(); ++it) message += it->second + " > ";
        message += path + ")";
        return nullptr;
    }
    // Each level of resources inside resources is a level of the stack.
    constexpr size_t kMaxNesting = 32;
    if (c.loading.size() >= kMaxNesting) {
        message = "\"" + path + "\": resources nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return nullptr;
    }
    c.loading.push_back(key);
    struct Done {
        Cache& c;
        ~Done() { c.loading.pop_back(); }
    } done{c};
    std::unique_ptr<Object> made;
    if (type == std::type_index(typeid(GameObject))) {
        auto file = ContentLoader::contentFile("resources", path, ".json", message);
        std::error_code ec;
        if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) {
            message = "no prefab \"" + path + "\" (" + file.string() + ")";
        } else if (!file.empty()) {
            std::vector<ContentError> errors;
            made = ContentLoader::loadPrefabFile(file, errors);
            if (!made)
                message = errors.empty() ? "cannot read prefab \"" + path + "\"" : errors.front().text();
        }
    } else if (auto it = loaders().find(type); it != loaders().end()) {
        made = it->second(path, message);
    } else {
        message = "no loader for this kind of resource (\"" + path + "\")";
    }
    if (!made) {
        c.failures[key] = message;
        return nullptr;
    }
    if (!message.empty()) c.faults[key] = message;
    Object* raw = made.get();
    c.items[key] = std::move(made);
    return raw;
}

Object* Resources::load(std::type_index type, const std::string& path) {
    std::string message;
    Object* o = tryLoad(type, path, message);
    if (!message.empty()) Log::error("resources: " + message);
    return o;
}

GameObject* Resources::loadPrefab(const std::string& path) { return load<GameObject>(path); }

void Resources::unloadAll() {
    auto& c = cache();
    // Prefabs first: they may hold references to other resources.
    for (auto it = c.items.begin(); it != c.items.end();) {
        if (it->first.first == std::type_index(typeid(GameObject))) it = c.items.erase(it);
        else ++it;
    }
    c.items.clear();
    c.failures.clear();
    c.faults.clear();
}

}  // namespace engine
