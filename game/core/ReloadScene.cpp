/*
 * Ties one click handler to the component's lifetime: awake registers it and keeps the returned
 * id, which onDestroy uses to take it off again.
 */
#include "game/core/ReloadScene.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"

namespace game {

void ReloadScene::awake() {
    auto* button = getComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::warning("scenes: ReloadScene on \"" + gameObject().name() +
                             "\" needs a Button on the same object");
        return;
    }
    listener_ = button->addListener([] { engine::SceneManager::loadScene(0); });
}

void ReloadScene::onDestroy() {
    // The id stays 0 when awake found no button, and the button may already be gone, so both are
    // checked.
    if (auto* button = getComponent<engine::ui::Button>(); button && listener_)
        button->removeListener(listener_);
}

}  // namespace game
