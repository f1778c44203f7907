/*
 * Owns a scene's root objects in an ordered list where a removed root leaves a null hole. Each
 * root remembers its slot, so removal seldom needs a search, and holes are closed before a
 * position is looked up or inserted at.
 */
#include "engine/object/Scene.h"

#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Roots go first because their teardown may still use the extensions; member order alone would
    // destroy the extensions before them.
    roots_.clear();
    extensions_.clear();
}

void Scene::compact() const {
    if (holes_ == 0) return;
    size_t j = 0;
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]) {
            // With [A, hole, C], C gets slot 1 and moves there, and the list shrinks to two.
            detail::ObjectAccess::sceneSlot(*roots_[i]) = int(j);
            if (i != j) roots_[j] = std::move(roots_[i]);
            ++j;
        }
    roots_.resize(j);
    holes_ = 0;
}

int Scene::rootCount() const {
    compact();
    return int(roots_.size());
}

GameObject* Scene::root(int i) const {
    compact();
    return i >= 0 && i < int(roots_.size()) ? roots_[size_t(i)].get() : nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    copyRoots(out);
    return out;
}

void Scene::copyRoots(std::vector<GameObject*>& out) const {
    out.clear();
    out.reserve(roots_.size() - holes_);
    for (auto& r : roots_)
        if (r) out.push_back(r.get());
}

GameObject* Scene::findRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r && r->name() == name) return r.get();
    return nullptr;
}

void Scene::addRoot(std::unique_ptr<GameObject> go, int index) {
    if (index < 0 || index >= int(roots_.size() - holes_)) {
        detail::ObjectAccess::sceneSlot(*go) = int(roots_.size());
        roots_.push_back(std::move(go));
        return;
    }
    // Closing the holes makes `index` count live roots; those behind it then shift by one and need
    // new slots.
    compact();
    roots_.insert(roots_.begin() + index, std::move(go));
    for (size_t i = size_t(index); i < roots_.size(); ++i)
        detail::ObjectAccess::sceneSlot(*roots_[i]) = int(i);
}

std::unique_ptr<GameObject> Scene::removeRoot(GameObject* go) {
    size_t slot = size_t(detail::ObjectAccess::sceneSlot(*go));
    // The slot is only a hint: -1 becomes a huge number and a stale one fails the pointer test, so
    // both fall back to the search.
    if (slot >= roots_.size() || roots_[slot].get() != go) {
        slot = roots_.size();
        for (size_t i = 0; i < roots_.size(); ++i)
            if (roots_[i].get() == go) slot = i;
        if (slot == roots_.size()) return nullptr;
    }
    auto out = std::move(roots_[slot]);
    ++holes_;
    // 65 holes in 100 entries are closed now, 65 in 200 are not, which spreads the cost over many
    // removals.
    if (holes_ > 64 && holes_ * 2 > roots_.size()) compact();
    return out;
}

int Scene::rootIndex(const GameObject* go) const {
    compact();
    for (int i = 0; i < int(roots_.size()); ++i)
        if (roots_[size_t(i)].get() == go) return i;
    return -1;
}

}  // namespace engine
