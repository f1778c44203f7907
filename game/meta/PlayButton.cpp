/*
 * Stores the level under SCENE_NEXT before asking for "LoadingScene", so the key is already set
 * when that scene starts.
 */
#include "game/meta/PlayButton.h"

#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/StoreKeys.h"

namespace game {

void PlayButton::OnClick() {
    engine::Settings::setString(StoreKeys::SCENE_NEXT, scene);
    engine::SceneManager::loadScene("LoadingScene");
}

}  // namespace game
