#include "game/meta/MapManager.h"

namespace game {

engine::Ref<MapManager> MapManager::instance;

}  // namespace game
