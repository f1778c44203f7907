#pragma once
// The object model's door to its own internals: ownership (hierarchy, scene roots, components), the
// lifecycle flags the frame loop keeps, destroy marks and scene-load progress. The loader, instantiate,
// the engine and the object-model classes themselves reach each other's private parts only through
// here. Not for game code.
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace engine::detail {

struct ObjectAccess {
    // Objects and components.
    static void markDestroyRequested(Object& o) { o.markDestroyRequested(); }
    static void setOwner(Component& c, GameObject& go) { c.gameObject_ = &go; }
    static bool hasAwoken(const Component& c) { return c.awoken_; }
    static void markAwoken(Component& c) { c.awoken_ = true; }
    static void setLive(Component& c, bool live) { c.live_ = live; }
    static void markStarted(Behaviour& b) { b.started_ = true; }
    static bool& pendingStart(Behaviour& b) { return b.pendingStart_; }
    // The behaviour's slot in the engine's live list, -1 while it is not live.
    static int& liveIndex(Behaviour& b) { return b.liveIndex_; }

    // The hierarchy.
    static std::vector<std::unique_ptr<GameObject>>& children(Transform& t) { return t.children_; }
    static void adoptChild(Transform& parent, std::unique_ptr<GameObject> child) {
        child->transform().parent_ = &parent;
        parent.children_.push_back(std::move(child));
    }
    static void setParentPointer(Transform& t, Transform* parent) { t.parent_ = parent; }
    static void touch(Transform& t) { t.touch(); }
    // Takes `go` out of its parent's children or its scene's roots; null for a detached object.
    static std::unique_ptr<GameObject> detachFromOwner(GameObject& go) {
        if (Transform* p = go.transform().parent()) return p->takeChild(go);
        if (Scene* s = go.scene()) return s->removeRoot(&go);
        return nullptr;
    }
    static void setScene(GameObject& go, Scene* scene) { go.setSceneRecursive(scene); }
    static void activityChanged(GameObject& go, bool wasActive) { go.activityChanged(wasActive); }
    static void attachComponent(GameObject& go, std::unique_ptr<Component> c) {
        go.attachComponent(std::move(c));
    }
    static std::unique_ptr<Component> detachComponent(GameObject& go, Component* c) {
        return go.detachComponent(c);
    }

    // Scene roots.
    static void addRoot(Scene& s, std::unique_ptr<GameObject> go, int index = -1) {
        s.addRoot(std::move(go), index);
    }
    static std::unique_ptr<GameObject> removeRoot(Scene& s, GameObject* go) { return s.removeRoot(go); }
    static int rootIndex(const Scene& s, const GameObject* go) { return s.rootIndex(go); }
    // The object's index in its scene's root list while it is a root (a hint; -1 when unknown).
    static int& sceneSlot(GameObject& go) { return go.sceneSlot_; }

    // Copies a hierarchy into a detached tree (no scene, no lifecycle) with its fields copied and
    // references inside it remapped. The copy keeps the original's name.
    static std::unique_ptr<GameObject> cloneDetached(const GameObject& original);
    // Puts a detached tree into the active scene (or `scene`, or under `parent`) and runs awake/onEnable.
    static GameObject& attachToScene(std::unique_ptr<GameObject> tree, Transform* parent,
                                     Scene* scene = nullptr);

    // Scene-load progress, reported by the engine's frame loop.
    static void markLoadReady(AsyncOperation& op) { op.ready_ = true; }
    static void markLoadDone(AsyncOperation& op) { op.done_ = true; }
};

}  // namespace engine::detail
