/*
 * Copies object trees and puts the copies into a scene, and passes destroy requests on to the
 * engine. A copy is first built detached, so no component wakes while it is incomplete. Its fields
 * are filled once all objects exist, then name and pose are set, and attachToScene links the tree
 * and starts the lifecycle last.
 */
#include "engine/object/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/EngineAccess.h"
#include "engine/object/EngineState.h"
#include "engine/object/ObjectAccess.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace engine {
namespace {
// A copied component with its source and type description, kept until the whole tree exists and
// the fields can be copied.
struct Pair {
    Component* dst;
    const Component* src;
    const TypeDesc* desc;
};

std::unique_ptr<GameObject> cloneTree(const GameObject& src, Remap& remap, std::vector<Pair>& pairs) {
    auto dst = GameObject::createDetached(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    // The copy has no scene yet, so this changes only the flag and calls no component.
    if (!src.activeSelf()) dst->setActive(false);
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.setLocalPosition(st.localPosition());
    dt.setLocalEulerAngles(st.localEulerAngles());
    dt.setLocalScale(st.localScale());
    remap.add(&src, dst.get());
    remap.add(&st, &dt);
    for (auto& c : src.components()) {
        // The copy was created with its own Transform, whose pose is set above.
        if (c.get() == &st) continue;
        const TypeDesc* d = TypeRegistry::find(typeid(*c));
        // A skipped component gets no remap entry, so copied references to it still point at the
        // original's component.
        if (!d || !d->add) {
            Log::error("instantiate: cannot copy a component of unregistered type on \"" + src.name() + "\"");
            continue;
        }
        Component* copy = d->add(*dst);
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
            if (!sb->enabled()) static_cast<Behaviour*>(copy)->setEnabled(false);
        remap.add(c.get(), copy);
        pairs.push_back({copy, c.get(), d});
    }
    for (int i = 0; i < st.childCount(); ++i) {
        detail::ObjectAccess::adoptChild(dt, cloneTree(st.child(i)->gameObject(), remap, pairs));
    }
    return dst;
}
}  // namespace

std::unique_ptr<GameObject> detail::ObjectAccess::cloneDetached(const GameObject& original) {
    Remap remap;
    std::vector<Pair> pairs;
    auto tree = cloneTree(original, remap, pairs);
    // This pass must wait for the full tree. A field on the root may refer to a component on a
    // child, which is in the remap only after that child is cloned. References that lead outside
    // the tree have no entry and stay as they are.
    for (auto& p : pairs) {
        for (auto* f : p.desc->allFields()) f->copy(*p.dst, *p.src, remap);
        p.dst->copyFrom(*p.src, remap);
    }
    return tree;
}

GameObject& detail::ObjectAccess::attachToScene(std::unique_ptr<GameObject> tree, Transform* parent,
                                                Scene* scene) {
    GameObject& go = *tree;
    if (parent && parent->gameObject().scene()) {
        adoptChild(*parent, std::move(tree));
        setScene(go, parent->gameObject().scene());
    } else {
        // The scene argument counts only when there is no parent inside a scene; null means the
        // active scene.
        Scene& s = scene ? *scene : SceneManager::activeScene();
        addRoot(s, std::move(tree));
        setScene(go, &s);
    }
    touch(go.transform());
    activityChanged(go, false);
    return go;
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    auto tree = detail::ObjectAccess::cloneDetached(original);
    tree->setName(original.name() + "(Clone)");
    // The copy becomes a root, so the original's world pose is written as its local one. An
    // original at local (1,0,0) under a plain parent at (5,0,0) gives a copy at (6,0,0). With a
    // new parent the local values from cloneTree stay.
    if (!parent && original.transform().parent()) {
        tree->transform().setLocalPosition(original.transform().position());
        tree->transform().setLocalEulerAngles(original.transform().eulerAngles());
        tree->transform().setLocalScale(original.transform().lossyScale());
    }
    return detail::ObjectAccess::attachToScene(std::move(tree), parent);
}

GameObject& instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles, Transform* parent) {
    auto tree = detail::ObjectAccess::cloneDetached(original);
    tree->setName(original.name() + "(Clone)");
    if (!parent) {
        tree->transform().setLocalPosition(position);
        tree->transform().setLocalEulerAngles(eulerAngles);
        if (original.transform().parent()) tree->transform().setLocalScale(original.transform().lossyScale());
        return detail::ObjectAccess::attachToScene(std::move(tree), nullptr);
    }
    // Placed in world space under the parent: pose set before the lifecycle runs, so awake sees it.
    GameObject& go = *tree;
    detail::ObjectAccess::setParentPointer(go.transform(), parent);
    go.transform().setPosition(position);
    go.transform().setEulerAngles(eulerAngles);
    // The parent was lent only for the two world-space setters; attachToScene makes the real link
    // through adoptChild.
    detail::ObjectAccess::setParentPointer(go.transform(), nullptr);
    return detail::ObjectAccess::attachToScene(std::move(tree), parent);
}

void destroy(Object* target, float delay) {
    if (!target || !Engine::exists()) return;
    detail::EngineAccess::scheduleDestroy(Engine::current(), *target, delay);
}

void destroyImmediate(Object* target) {
    if (!target || !Engine::exists()) return;
    detail::EngineAccess::destroyNow(Engine::current(), *target);
}

void copyComponentFields(Component& dst, const Component& src, Remap& remap) {
    const TypeDesc* d = TypeRegistry::find(typeid(src));
    // The types must match exactly, a derived type is refused too, because the field list belongs
    // to the source's type.
    if (!d || typeid(dst) != typeid(src)) {
        Log::error("object: cannot copy fields between different component types");
        return;
    }
    for (auto* f : d->allFields()) f->copy(dst, src, remap);
    dst.copyFrom(src, remap);
}

}  // namespace engine
