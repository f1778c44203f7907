#include "engine/object/Resources.h"

#include <map>

#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Log.h"

namespace engine {
namespace {
struct Cache {
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> items;
    std::map<std::pair<std::type_index, std::string>, std::string> failures;
    // Loaded with a fault (a stand-in for a broken file): the object is kept and the message repeated.
    std::map<std::pair<std::type_index, std::string>, std::string> faults;
    std::unordered_map<std::type_index, Resources::Loader> loaders;
};
Cache& cache() {
    static Cache c;
    return c;
}
}  // namespace

void Resources::registerLoader(std::type_index type, Loader loader) { cache().loaders[type] = std::move(loader); }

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
    std::unique_ptr<Object> made;
    if (type == std::type_index(typeid(GameObject))) {
        auto file = ContentLoader::contentDir() / "resources" / (path + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            message = "no prefab \"" + path + "\" (" + file.string() + ")";
        } else {
            std::vector<ContentError> errors;
            made = ContentLoader::loadPrefabFile(file, errors);
            if (!made) message = errors.empty() ? "cannot read prefab \"" + path + "\"" : errors.front().text();
        }
    } else if (auto it = c.loaders.find(type); it != c.loaders.end()) {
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
