/*
 * The name is read once, in start, so the text does not follow later scene changes; without a
 * TextHolder nothing happens.
 */
#include "game/core/ShowSceneName.h"

#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace game {

void ShowSceneName::start() {
    if (auto* text = gameObject().getComponent<engine::TextHolder>())
        text->setText(engine::SceneManager::activeScene().name());
}

}  // namespace game
