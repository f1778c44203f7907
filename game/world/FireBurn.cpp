/*
 * Helpers without state of their own: whatever has to happen later runs as a coroutine on an
 * object passed in or as a delayed destroy.
 */
#include "game/world/FireBurn.h"

#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/Funstions.h"
#include "game/world/GlassItem.h"

namespace game {

namespace {
constexpr float kReleaseFlameAfter = 1.1f;
constexpr float kBurnAwayAfter = 1.2f;
}  // namespace

engine::GameObject& FireBurn::objectOf(engine::Collider2D& collider) {
    if (auto* body = collider.attachedRigidbody()) return body->gameObject();
    return collider.gameObject();
}

bool FireBurn::isRocket(const engine::GameObject& object) {
    // The type is looked up by name, which avoids a dependency on its header; if it is not
    // registered, nothing counts as a rocket.
    return engine::TypeRegistry::find("Rocket") && object.getComponent("Rocket");
}

void FireBurn::delayedDamage(GlassItem& block, int damage) {
    // An inactive block takes no damage, as no coroutine is started on it.
    if (block.gameObject().activeInHierarchy())
        block.startCoroutine(block.RuntakeDamage(damage, kDamageDelay));
}

void FireBurn::burnAway(engine::Behaviour& owner, engine::GameObject& object, bool isSmoke) {
    if (Funstions* f = Funstions::find()) f->SpawnFire(&object, isSmoke);
    if (owner.gameObject().activeInHierarchy())
        owner.startCoroutine(
            Funstions::DetachFireAndSmoke(engine::Ref<engine::GameObject>(&object), kReleaseFlameAfter));
    // Removal does not depend on the owner: an inactive owner skips the flame's release, but the
    // object still goes.
    engine::destroy(&object, kBurnAwayAfter);
}

}  // namespace game
