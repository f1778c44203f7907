#include "game/core/ForceNext.h"
#include "game/core/RunState.h"

#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"

namespace game {

void ForceNext::start() {
    nextScreen_ = runState().Level_Type + std::to_string(runState().Level_Number + 1);
    setText(tvw, nextScreen_);
}

void ForceNext::Onclick() {
    engine::Settings::setString(StoreKeys::SCENE_NEXT, nextScreen_);
    engine::SceneManager::loadScene("LoadingScene");
}

}  // namespace game
