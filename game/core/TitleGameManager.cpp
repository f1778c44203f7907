#include "game/core/TitleGameManager.h"

#include <algorithm>
#include <cctype>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace game {

namespace {
// The object or one of its parents is a UFO: a weapon's parts (its blade, its hull) are children of the
// UFO object, so the name is looked for up the chain, in any letter case.
bool isUfo(const engine::GameObject& go) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
        std::string name = t->gameObject().name();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (name.find("ufo") != std::string::npos) return true;
    }
    return false;
}
}  // namespace

void TitleGameManager::onTriggerEnter(engine::Collider2D& other) {
    if (!rigidbody2D || rigidbody2D->isDynamic() || !isUfo(other.gameObject())) return;
    rigidbody2D->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (auto* box = getComponent<engine::BoxCollider2D>()) box->setTrigger(false);
}

}  // namespace game
