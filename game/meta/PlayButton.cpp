/*
 * Chooses between two ways into a level, the map or the loading scene, and uses up the stored
 * request to open the map.
 */
#include "game/meta/PlayButton.h"

#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/StoreKeys.h"
#include "game/meta/LevelMap.h"

namespace game {

void PlayButton::OnClick() {
    if (LevelMap* map = levelMap ? levelMap->getComponent<LevelMap>() : nullptr) {
        map->Show();
        return;
    }
    // Stored before the load begins, so the loading scene finds its target.
    engine::Settings::setString(StoreKeys::SCENE_NEXT, scene);
    engine::SceneManager::loadScene("LoadingScene");
}

void PlayButton::start() {
    if (engine::Settings::getInt(StoreKeys::OPEN_LEVEL_MAP, 0) == 0) return;
    // Cleared before the map is looked up, so one request counts once, even without a map.
    engine::Settings::setInt(StoreKeys::OPEN_LEVEL_MAP, 0);
    if (LevelMap* map = levelMap ? levelMap->getComponent<LevelMap>() : nullptr) map->Show();
}

}  // namespace game
