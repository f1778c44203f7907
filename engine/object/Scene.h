#pragma once
// Scene: a loaded set of root objects. The engine keeps the active scene and one persistent scene for
// objects marked dontDestroyOnLoad.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
struct ObjectAccess;
}

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    const std::string& name() const { return name_; }
    // Position in the build list, -1 for scenes outside it (test scenes, the persistent scene).
    int buildIndex() const { return buildIndex_; }
    int rootCount() const;
    GameObject* root(int i) const;
    // Snapshot of the roots in order (safe to walk while objects are added or moved).
    std::vector<GameObject*> roots() const;
    // The same snapshot into `out` (cleared first), reusing its storage: no allocation once it has grown.
    void copyRoots(std::vector<GameObject*>& out) const;
    // Calls `fn(GameObject&)` for each root in order, on the live list: no copy, for lookups. `fn` must not
    // create, destroy or move objects (walk a roots() snapshot for that). A `fn` returning bool stops the
    // walk by returning true; forEachRoot then returns true.
    template <class F>
    bool forEachRoot(F&& fn) const {
        for (size_t i = 0; i < roots_.size(); ++i) {
            if (!roots_[i]) continue;  // a hole left by a removed root
            if constexpr (std::is_same_v<std::invoke_result_t<F&, GameObject&>, bool>) {
                if (fn(*roots_[i])) return true;
            } else {
                fn(*roots_[i]);
            }
        }
        return false;
    }
    // A root by name, or null.
    GameObject* findRoot(const std::string& name) const;

    // Per-scene state of a subsystem (the physics world, ...), created on first use, destroyed with the
    // scene after its objects.
    template <class T>
    T& extension() {
        auto& slot = extensions_[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }
    template <class T>
    T* findExtension() const {
        auto it = extensions_.find(typeid(T));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend struct detail::ObjectAccess;
    // Ownership moves of roots (the object model's, through detail::ObjectAccess).
    void addRoot(std::unique_ptr<GameObject> go, int index = -1);
    std::unique_ptr<GameObject> removeRoot(GameObject* go);
    int rootIndex(const GameObject* go) const;

    // Removing a root leaves a hole, closed lazily, so destroying many objects in one frame stays linear.
    void compact() const;
    std::string name_;
    int buildIndex_;
    mutable std::vector<std::unique_ptr<GameObject>> roots_;
    mutable size_t holes_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
};

}  // namespace engine
