#include "game/world/LockDoor.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

namespace {
void darkenLights(const engine::Ref<engine::GameObject>& holder) {
    if (!holder) return;
    engine::Transform& tr = holder->transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::GameObject& child = tr.child(i)->gameObject();
        if (child.name() != "Light") continue;
        if (auto* display = child.getComponent<engine::SpriteRenderer>())
            display->setColor(engine::Color::black());
    }
}

void playLeaf(const engine::Ref<engine::GameObject>& leaf) {
    if (!leaf) return;
    if (auto* anim = leaf->getComponent<engine::TweenAnimation>()) anim->play();
}
}  // namespace

void LockDoor::onCollisionEnter(const engine::Collision2D& collision) { touchedBy(collision.gameObject()); }

void LockDoor::touchedBy(const engine::GameObject& other) {
    // The lock's collider goes off as it opens, but contacts gathered in the same step still arrive: a
    // key that touches twice opens the door once.
    if (opened_ || !Key || other.name() != Key->name()) return;
    opened_ = true;
    if (auto* lock = getComponent<engine::BoxCollider2D>()) lock->setEnabled(false);
    playLeaf(door1);
    playLeaf(door2);
    darkenLights(door1);
    darkenLights(door2);
    darkenLights(Key);
    engine::Log::info("moving: door \"" + gameObject().name() + "\" opens");
}

}  // namespace game
