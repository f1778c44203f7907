#pragma once
// GameObject: a named, tagged node of a scene with one Transform and an ordered list of components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene (or under `parent`), active, tag "Untagged".
    // Owned by its scene or parent; remove it with destroy().
    static GameObject& create(std::string name, Transform* parent = nullptr);
    // Creates a detached object that belongs to no scene (templates, clones under construction).
    static std::unique_ptr<GameObject> createDetached(std::string name);
    ~GameObject() override;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // The scene that holds this object, or null for templates.
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own active flag, and whether it and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Turns the object on or off; components get awake (first time), onEnable or onDisable, and routines
    // of a deactivated object end.
    void setActive(bool active);

    // Adds a component of type T, constructed with `args`; awake and onEnable run inside the call when
    // the object is active in a scene. The object owns it.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        TypeRegistry::ensure<T>();
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c));
        return ref;
    }
    // Adds a component by its registered type name (content); null for an unknown name.
    Component* addComponent(std::string_view typeName);

    // The first component that is a T (derived types included), or null.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    // A component by registered type name (base types match), or null. "Type:n" is the n-th one (from 0).
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds over the active scene and the persistent scene, in hierarchy order. Active objects only.
    // `name` may be a path "A/B" from a root.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);
    // Visits every object of the loaded scenes in hierarchy order (inactive ones too).
    static void forEachObject(const std::function<void(GameObject&)>& fn);

private:
    // Takes a new component (lifecycle runs when the object is active in a scene).
    void attachComponent(std::unique_ptr<Component> c);
    // Removes a destroyed component (its calls have been made).
    std::unique_ptr<Component> detachComponent(Component* c);

    friend struct detail::ObjectAccess;
    GameObject();
    void setSceneRecursive(Scene* scene);
    // Runs awake/onEnable or onDisable over the subtree after its activity in the hierarchy changed.
    void activityChanged(bool wasActive);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    int sceneSlot_ = -1;              // index in the scene's root list while a root
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t = transform_->child(i)->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_->childCount(); ++i)
        for (auto* t : transform_->child(i)->gameObject().getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    T* found = nullptr;
    forEachObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.getComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    forEachObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (auto* t : go.getComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace engine

namespace engine::detail {
template <class T>
T* pickFromObject(GameObject* object, const std::string& typeName, std::string& message) {
    if (!object) {
        message = "no object";
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        if (!typeName.empty()) {
            Component* c = object->getComponent(typeName);
            if (!c) message = "no component " + typeName + " on \"" + object->name() + "\"";
            if constexpr (std::is_same_v<T, Object>) return c;
            else return c ? object : nullptr;
        }
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object->transform();
    } else {
        Component* c = typeName.empty() ? object->getComponent<T>() : object->getComponent(typeName);
        T* t = dynamic_cast<T*>(c);
        if (!t)
            message = "no component " + (typeName.empty() ? std::string("of the field's type") : typeName) +
                      " on \"" + object->name() + "\"";
        return t;
    }
}
}  // namespace engine::detail
