#include "engine/object/Scene.h"

#include "engine/object/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    roots_.clear();
    extensions_.clear();
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::findRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

void Scene::addRoot(std::unique_ptr<GameObject> go, int index) {
    if (index < 0 || index > int(roots_.size())) roots_.push_back(std::move(go));
    else roots_.insert(roots_.begin() + index, std::move(go));
}

std::unique_ptr<GameObject> Scene::removeRoot(GameObject* go) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == go) {
            auto out = std::move(*it);
            roots_.erase(it);
            return out;
        }
    return nullptr;
}

int Scene::rootIndex(const GameObject* go) const {
    for (int i = 0; i < int(roots_.size()); ++i)
        if (roots_[i].get() == go) return i;
    return -1;
}

}  // namespace engine
