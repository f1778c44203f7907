#include "game/world/StarItem.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"

namespace game {

namespace {
constexpr float kGoneAfter = 0.1f;
}

void StarItem::onTriggerEnter(engine::Collider2D& other) {
    // Other pickups' and zones' areas pass through a star without taking it.
    if (other.isTrigger() || isTrigger) return;
    isTrigger = true;
    if (effect) engine::instantiate(*effect, transform().position(), engine::Vec3{}, nullptr);
    engine::Log::info("pickup: star \"" + gameObject().name() + "\" taken");
    engine::destroy(&gameObject(), kGoneAfter);
}

}  // namespace game
