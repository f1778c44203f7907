/*
 * Reacts once to a matching object entering the trigger: blackens the bulb, then destroys its own
 * object.
 */
#include "game/world/LightRoadManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "game/world/FireBurn.h"

namespace game {

void LightRoadManager::onTriggerEnter(engine::Collider2D& other) {
    if (isExploded) return;
    engine::GameObject& object = FireBurn::objectOf(other);
    if (!object.compareTag("arrow") && !object.compareTag("heavyhammer")) return;
    if (bongDen) bongDen->setColor(engine::Color::black());
    // Set before the object is destroyed, so a second entry arriving in the same step is ignored.
    isExploded = true;
    engine::Log::info("trap: road light \"" + gameObject().name() + "\" goes dark");
    engine::destroy(&gameObject());
}

}  // namespace game
