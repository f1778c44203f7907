/*
 * Works out the next level's name once in start(), shows it and keeps it for the click.
 */
#include "game/core/ForceNext.h"

#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/level/MainScript.h"

namespace game {

void ForceNext::start() {
    nextScreen_ = MainScript::Level_Type + std::to_string(MainScript::Level_Number + 1);
    setText(tvw, nextScreen_);
}

void ForceNext::Onclick() {
    // Stored before the scene change, because LoadingScene reads this key in its start().
    engine::Settings::setString(StoreKeys::SCENE_NEXT, nextScreen_);
    engine::SceneManager::loadScene("LoadingScene");
}

}  // namespace game
