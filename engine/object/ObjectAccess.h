#pragma once
// Internal access to ownership inside the object model (hierarchy, scene roots, components, destroy
// marks) for the loader, instantiate and the engine's frame loop. The one way engine internals are
// reached from outside their class; not for game code.
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace engine::detail {

struct ObjectAccess {
    static void adoptChild(Transform& parent, std::unique_ptr<GameObject> child) {
        child->transform().parent_ = &parent;
        parent.children_.push_back(std::move(child));
    }
    static void setParentPointer(Transform& t, Transform* parent) { t.parent_ = parent; }
    static void setScene(GameObject& go, Scene* scene) { go.setSceneRecursive(scene); }
    static void activityChanged(GameObject& go, bool wasActive) { go.activityChanged(wasActive); }
    static void touch(Transform& t) { t.touch(); }
    static void addRoot(Scene& s, std::unique_ptr<GameObject> go, int index = -1) {
        s.addRoot(std::move(go), index);
    }
    static std::unique_ptr<GameObject> removeRoot(Scene& s, GameObject* go) { return s.removeRoot(go); }
    static int rootIndex(const Scene& s, const GameObject* go) { return s.rootIndex(go); }
    static void attachComponent(GameObject& go, std::unique_ptr<Component> c) {
        go.attachComponent(std::move(c));
    }
    static std::unique_ptr<Component> detachComponent(GameObject& go, Component* c) {
        return go.detachComponent(c);
    }
    static void markDestroyRequested(Object& o) { o.markDestroyRequested(); }
};

}  // namespace engine::detail
