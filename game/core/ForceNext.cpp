/*
 * Works out in start() where the next-level button leads, and on a click stores that scene in the
 * settings for the loading scene to pick up.
 */
#include "game/core/ForceNext.h"

#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/LevelList.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"

namespace game {

void ForceNext::start() {
    const std::string& scene = engine::SceneManager::activeScene().name();
    toMap_ = false;
    if (LevelList::find(scene)) {
        const LevelEntry* next = LevelList::next(scene);
        // find() has already matched this scene, so null can only mean the last level in play
        // order, not an unknown scene.
        toMap_ = next == nullptr;
        nextScreen_ = next ? next->scene : "MainMenu";
        setText(tvw, next ? next->label() : tr("results.level_map"));
        return;
    }
    // For a scene outside the list, Level_Type "M" with Level_Number 9 gives "M10".
    nextScreen_ = runState().Level_Type + std::to_string(runState().Level_Number + 1);
    setText(tvw, nextScreen_);
}

void ForceNext::Onclick() {
    engine::Log::info("next level: " + (toMap_ ? std::string("the map") : nextScreen_));
    if (toMap_) engine::Settings::setInt(StoreKeys::OPEN_LEVEL_MAP, 1);
    engine::Settings::setString(StoreKeys::SCENE_NEXT, nextScreen_);
    engine::SceneManager::loadScene("LoadingScene");
}

}  // namespace game
