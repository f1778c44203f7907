/*
 * Sets its object's visibility once, from the stored TREASURE_NOFI flag; with nothing stored it
 * hides.
 */
#include "game/meta/TropieZoneNotifition.h"

#include "engine/object/GameObject.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"

namespace game {

void TropieZoneNotifition::start() {
    gameObject().setActive(Progress::loadBool(StoreKeys::TREASURE_NOFI, false));
}

}  // namespace game
