/*
 * Builds the object tree and decides when components wake or go to sleep. Creation, setActive and
 * clones placed in a scene end in activityChanged, which compares the activity before with the
 * activity now and walks the subtree only if they differ. The scene pointer must be set over the
 * subtree before that call, because an object without a scene gets no lifecycle calls. Lookups by
 * name or tag walk the active scene first, then the persistent one.
 */
#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/EngineAccess.h"
#include "engine/object/EngineState.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace engine {

// The Transform goes straight into slot 0 without attachComponent, so every object has one from
// the start and transform_ stays valid for the object's whole life.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    detail::ObjectAccess::setOwner(*t, *this);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first, then the components in reverse order of adding, so parts that depend on
    // earlier ones (colliders on a body) are torn down before them.
    detail::ObjectAccess::children(*transform_).clear();
    while (components_.size() > 1) components_.pop_back();
    // Only the Transform is left here, so the destructors of the other components could still
    // reach it through their object.
    components_.clear();
}

GameObject& GameObject::create(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->setName(std::move(name));
    GameObject& ref = *go;
    // A parent that is in no scene is passed over: the new object then becomes a root of the
    // active scene.
    if (parent && parent->gameObject().scene()) {
        detail::ObjectAccess::adoptChild(*parent, std::move(go));
        ref.setSceneRecursive(parent->gameObject().scene());
    } else {
        Scene& s = SceneManager::activeScene();
        detail::ObjectAccess::addRoot(s, std::move(go));
        ref.setSceneRecursive(&s);
    }
    // Passing false makes creation count as a switch from off to on. Under an inactive parent the
    // activity is false both before and after, so nothing runs yet.
    ref.activityChanged(false);
    return ref;
}

std::unique_ptr<GameObject> GameObject::createDetached(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->setName(std::move(name));
    return go;
}

// Climbs from this object to its root, so the cost grows with depth; nothing is cached.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

// Changes only the pointers and makes no lifecycle calls; callers follow up with activityChanged.
void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : detail::ObjectAccess::children(*transform_)) c->setSceneRecursive(scene);
}

namespace {
void activateSubtree(GameObject& go, Engine& e) {
    // A child switched off by its own flag keeps its whole subtree asleep until setActive is
    // called on that child.
    if (!go.activeSelf() || go.isDestroyRequested()) return;
    // Snapshot: awake may add components.
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!go.activeInHierarchy()) return;  // a call deactivated the object again
        detail::EngineAccess::activateComponent(e, *c);
    }
    // The count is read anew on each pass, so the index stays in range when a call adds or removes
    // children.
    for (int i = 0; i < go.transform().childCount(); ++i) {
        if (!go.activeInHierarchy()) return;
        activateSubtree(go.transform().child(i)->gameObject(), e);
    }
}
void deactivateSubtree(GameObject& go, Engine& e) {
    std::vector<Component*> comps;
    for (auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps) detail::EngineAccess::deactivateComponent(e, *c);
    for (int i = 0; i < go.transform().childCount(); ++i) {
        GameObject& child = go.transform().child(i)->gameObject();
        // A child whose own flag is off was already inactive before this change, so it must not be
        // told again.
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
    // Taken before the flag changes, since activityChanged can work out only the new state.
    // Switching on a child of an inactive parent gives false before and false after, so no
    // component is called.
    bool was = scene_ && activeInHierarchy();
    activeSelf_ = active;
    activityChanged(was);
}

// The owner is set and the component stored before activation, so awake can already use its
// object. The raw pointer stays good when the list grows, because only the unique_ptr moves.
void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    detail::ObjectAccess::setOwner(*raw, *this);
    components_.push_back(std::move(c));
    if (scene_ && activeInHierarchy() && Engine::exists())
        detail::EngineAccess::activateComponent(Engine::current(), *raw);
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeDesc* d = TypeRegistry::find(typeName);
    // A type registered without an add function is refused just like an unknown name.
    if (!d || !d->add) {
        Log::error("object: unknown component type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    return d->add(*this);
}

Component* GameObject::getComponent(std::string_view typeName) const {
    // "Type:n" is the n-th component of that type (from 0), for objects that carry several.
    int index = 0;
    if (auto colon = typeName.rfind(':'); colon != std::string_view::npos) {
        std::string_view digits = typeName.substr(colon + 1);
        // At most three digits are accepted, so the index cannot pass 999 and the sum below cannot
        // overflow.
        if (digits.empty() || digits.size() > 3) return nullptr;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') return nullptr;
            index = index * 10 + (ch - '0');
        }
        typeName = typeName.substr(0, colon);
    }
    const TypeDesc* d = TypeRegistry::find(typeName);
    if (!d) return nullptr;
    // The index counts down only on components that match the type. With "Type:2" the first two
    // matches lower it from 2 to 0 and the third is returned.
    for (auto& c : components_)
        if (d->isInstance(c.get()) && index-- == 0) return c.get();
    return nullptr;
}

std::unique_ptr<Component> GameObject::detachComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            // Moved out before the erase, so the component survives and the caller owns it; the
            // others keep their order.
            auto out = std::move(*it);
            components_.erase(it);
            return out;
        }
    return nullptr;
}

namespace {
// Depth first in hierarchy order, children on the live lists; stops at the first object `hit` accepts.
template <class Pred>
GameObject* firstInTree(GameObject& go, Pred& hit) {
    if (hit(go)) return &go;
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (GameObject* found = firstInTree(t.child(i)->gameObject(), hit)) return found;
    return nullptr;
}

// The lookups' walk over the active then the persistent scene: reads only, so it walks the live root
// lists and allocates nothing.
template <class Pred>
GameObject* firstObject(Pred hit) {
    // The assignment inside the lambda is also the stop signal: a hit makes it non-null, which
    // ends the walk over the roots and skips the remaining scene.
    GameObject* found = nullptr;
    for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        if (s->forEachRoot([&](GameObject& r) { return (found = firstInTree(r, hit)) != nullptr; }))
            return found;
    return nullptr;
}

void walkTree(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    for (int i = 0; i < go.transform().childCount(); ++i) walkTree(go.transform().child(i)->gameObject(), fn);
}
}  // namespace

void GameObject::forEachObject(const std::function<void(GameObject&)>& fn) {
    // `fn` may create or move objects, so each scene's roots are walked from a snapshot (new roots wait
    // for the next walk). The snapshots live in buffers kept per nesting level (`fn` may walk again), so
    // a walk allocates nothing once they have grown.
    thread_local std::deque<std::vector<GameObject*>> buffers;
    thread_local size_t depth = 0;
    // A deque keeps references to its elements valid when it grows at the end, so a nested walk
    // can add its buffer while the outer one still uses its own.
    if (buffers.size() <= depth) buffers.emplace_back();
    std::vector<GameObject*>& roots = buffers[depth];
    struct Level {
        size_t& depth;
        // Runs on every way out, an exception from fn included, so the next walk starts at the
        // right level.
        ~Level() { --depth; }
    } level{++depth};
    for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()}) {
        s->copyRoots(roots);
        for (GameObject* r : roots) walkTree(*r, fn);
    }
}

GameObject* GameObject::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (name.find('/') != std::string_view::npos) {
        // "/A/B/C" and "A/B/C" are the same path: the root name is "A" and "B/C" is looked up from
        // that root's transform.
        std::string_view path = name[0] == '/' ? name.substr(1) : name;
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        GameObject* found = nullptr;
        for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
            if (s->forEachRoot([&](GameObject& r) {
                    if (r.name() != rootName) return false;
                    found = &r;
                    if (slash != std::string_view::npos) {
                        Transform* t = r.transform().find(path.substr(slash + 1));
                        found = t ? &t->gameObject() : nullptr;
                    }
                    // A root with the right name but no such child, or with an inactive result,
                    // does not end the search; a later root of the same name may still match.
                    return found && found->activeInHierarchy();
                }))
                return found;
        return nullptr;
    }
    // The walk enters inactive objects too, so the test itself rejects them. The name is compared
    // first because the activity check climbs the parents.
    return firstObject([&](GameObject& go) { return go.name() == name && go.activeInHierarchy(); });
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    return firstObject([&](GameObject& go) { return go.tag_ == tag && go.activeInHierarchy(); });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    firstObject([&](GameObject& go) {
        if (go.tag_ == tag && go.activeInHierarchy()) out.push_back(&go);
        // Never accepting an object keeps the walk going through both scenes, which turns the
        // search into a collection.
        return false;
    });
    return out;
}

}  // namespace engine
