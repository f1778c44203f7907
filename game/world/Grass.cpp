/*
 * Lights the patch from the first burning thing that stays in its trigger: a flame where that
 * thing is, smoke at the grass, then removal after a short delay.
 */
#include "game/world/Grass.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "game/world/FireBurn.h"
#include "game/world/FireStone.h"

namespace game {

void Grass::onTriggerStay(engine::Collider2D& otherCollider) {
    if (isKilled) return;
    engine::GameObject& other = FireBurn::objectOf(otherCollider);
    // Plain stone blocks carry the "stone" tag too, so a stone must also have a FireStone to
    // count.
    bool lights = other.compareTag("fire") || (other.compareTag("stone") && other.getComponent<FireStone>());
    if (!lights) return;
    isKilled = true;
    engine::Log::info("fire: grass \"" + gameObject().name() + "\" catches fire");
    if (fireBig)
        engine::instantiate(*fireBig, other.transform().position(), engine::Vec3{-90, 0, 9}, nullptr);
    if (smoke) engine::instantiate(*smoke, transform().position(), engine::Vec3{-20, 0, 9}, nullptr);
    engine::destroy(&gameObject(), 0.8f);
}

}  // namespace game
