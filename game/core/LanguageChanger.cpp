/*
 * Writes the translated string to the TextHolder on the same object, and does nothing when there
 * is none.
 */
#include "game/core/LanguageChanger.h"

#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "game/core/Texts.h"

namespace game {

void LanguageChanger::awake() { start(); }

void LanguageChanger::start() {
    if (auto* text = gameObject().getComponent<engine::TextHolder>()) text->setText(tr(id));
}

}  // namespace game
