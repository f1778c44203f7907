/*
 * Leaves for ToScene on the back key or a back button; an open mode panel blocks both.
 */
#include "game/core/KeyBack.h"

#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "game/core/CommonLib_ToastandDialog.h"

namespace game {

void KeyBack::ButtonBack(engine::GameObject*) {
    if (!modePanelOpen()) engine::SceneManager::loadScene(ToScene);
}

void KeyBack::update() {
    if (!engine::Input::keyDown(engine::Key::Back)) return;
    // A confirm dialog takes this key as its No, so the same press must not also leave the scene.
    if (CommonLib_ToastandDialog::isShowingDialogConfirm || modePanelOpen()) return;
    engine::SceneManager::loadScene(ToScene);
}

}  // namespace game
