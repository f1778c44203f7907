/*
 * Loads ToScene from either the polled back key or a button's call, and both paths refuse while
 * ModePanel is active in the hierarchy.
 */
#include "game/core/KeyBack.h"

#include "engine/object/SceneManager.h"
#include "game/core/BackClose.h"
#include "game/core/CommonLib_ToastandDialog.h"

namespace game {

void KeyBack::ButtonBack(engine::GameObject*) {
    if (!modePanelOpen()) engine::SceneManager::loadScene(ToScene);
}

void KeyBack::update() {
    if (!BackClose::sceneBack()) return;
    if (CommonLib_ToastandDialog::isShowingDialogConfirm || modePanelOpen()) return;
    engine::SceneManager::loadScene(ToScene);
}

}  // namespace game
