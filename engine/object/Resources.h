#pragma once
// Resources by resource path: prefabs from content/resources/<path>.json, and any other resource kind
// whose subsystem registered a loader (sprites, sounds, clips). Loaded once and kept.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

class Resources {
public:
    // A prefab's root object (a template: it belongs to no scene and never runs); null with a log line when
    // the path is unknown or the file is broken. Valid until the engine shuts down.
    static GameObject* loadPrefab(const std::string& path);
    // A resource of type T (GameObject = prefab), or null.
    template <class T>
    static T* load(const std::string& path) {
        return static_cast<T*>(load(typeid(T), path));
    }
    static Object* load(std::type_index type, const std::string& path);

    // Registers how resources of one type are made from a path. The loader returns null and fills
    // `message` on failure; a stand-in returned with `message` set counts as loaded with that fault.
    using Loader = std::function<std::unique_ptr<Object>(const std::string& path, std::string& message)>;
    static void registerLoader(std::type_index type, Loader loader);
    // Like load, but returns the failure (or fault) text instead of logging it.
    static Object* tryLoad(std::type_index type, const std::string& path, std::string& message);
    // Drops every cached resource (tests; the engine at shut-down).
    static void unloadAll();
};

}  // namespace engine
