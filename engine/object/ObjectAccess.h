#pragma once
// Internal access to hierarchy ownership for the loader and instantiate. Not for game code.
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"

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
};

}  // namespace engine::detail
