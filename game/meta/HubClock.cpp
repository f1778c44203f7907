/*
 * Asks the current MapManager instance on each call and stores nothing, sparing callers the null
 * check.
 */
#include "game/meta/HubClock.h"

#include "game/meta/MapManager.h"

namespace game {

engine::DateTime HubClock::now() {
    return MapManager::instance ? MapManager::instance->currentdate : engine::DateTime{};
}

bool HubClock::isLoaded() { return MapManager::instance && MapManager::instance->isTimeLoaded(); }

}  // namespace game
