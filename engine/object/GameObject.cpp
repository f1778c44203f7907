#include "engine/object/GameObject.h"

#include "engine/object/Engine.h"
#include "engine/object/EngineState.h"
#include "engine/object/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace engine {

GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first, then the components in reverse order of adding, so parts that depend on
    // earlier ones (colliders on a body) are torn down before them.
    transform_->children_.clear();
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject& GameObject::create(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->setName(std::move(name));
    GameObject& ref = *go;
    if (parent && parent->gameObject().scene()) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(std::move(go));
        ref.setSceneRecursive(parent->gameObject().scene());
    } else {
        Scene& s = SceneManager::activeScene();
        s.addRoot(std::move(go));
        ref.setSceneRecursive(&s);
    }
    ref.activityChanged(false);
    return ref;
}

std::unique_ptr<GameObject> GameObject::createDetached(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->setName(std::move(name));
    return go;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : transform_->children_) c->setSceneRecursive(scene);
}

namespace {
void activateSubtree(GameObject& go, Engine& e) {
    if (!go.activeSelf() || go.isDestroyRequested()) return;
    // Snapshot: awake may add components.
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!go.activeInHierarchy()) return;  // a call deactivated the object again
        e.activateComponent(*c);
    }
    for (int i = 0; i < go.transform().childCount(); ++i) {
        if (!go.activeInHierarchy()) return;
        activateSubtree(go.transform().child(i)->gameObject(), e);
    }
}
void deactivateSubtree(GameObject& go, Engine& e) {
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps) e.deactivateComponent(*c);
    for (int i = 0; i < go.transform().childCount(); ++i) {
        GameObject& child = go.transform().child(i)->gameObject();
        if (child.activeSelf()) deactivateSubtree(child, e);
    }
}
}  // namespace

void GameObject::activityChanged(bool wasActive) {
    if (!scene_ || !Engine::exists()) return;
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    Engine& e = Engine::current();
    if (now) activateSubtree(*this, e);
    else deactivateSubtree(*this, e);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = scene_ && activeInHierarchy();
    activeSelf_ = active;
    activityChanged(was);
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (scene_ && activeInHierarchy() && Engine::exists()) Engine::current().activateComponent(*raw);
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeDesc* d = TypeRegistry::find(typeName);
    if (!d || !d->add) {
        Log::error("object: unknown component type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    return d->add(*this);
}

Component* GameObject::getComponent(std::string_view typeName) const {
    const TypeDesc* d = TypeRegistry::find(typeName);
    if (!d) return nullptr;
    for (auto& c : components_)
        if (d->isInstance(c.get())) return c.get();
    return nullptr;
}

std::unique_ptr<Component> GameObject::detachComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            auto out = std::move(*it);
            components_.erase(it);
            return out;
        }
    return nullptr;
}

void GameObject::forEachObject(const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        fn(go);
        for (int i = 0; i < go.transform().childCount(); ++i) walk(go.transform().child(i)->gameObject());
    };
    for (auto* r : SceneManager::activeScene().roots()) walk(*r);
    for (auto* r : SceneManager::persistentScene().roots()) walk(*r);
}

GameObject* GameObject::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name[0] == '/' ? name.substr(1) : name;
        auto slash = path.find('/');
        std::string rootName(path.substr(0, slash));
        for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
            for (auto* r : s->roots()) {
                if (r->name() != rootName) continue;
                GameObject* hit = r;
                if (slash != std::string_view::npos) {
                    Transform* t = r->transform().find(path.substr(slash + 1));
                    hit = t ? &t->gameObject() : nullptr;
                }
                if (hit && hit->activeInHierarchy()) return hit;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& go) {
        if (!found && go.name() == name && go.activeInHierarchy()) found = &go;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& go) {
        if (!found && go.tag_ == tag && go.activeInHierarchy()) found = &go;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& go) {
        if (go.tag_ == tag && go.activeInHierarchy()) out.push_back(&go);
    });
    return out;
}

}  // namespace engine
