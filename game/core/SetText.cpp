/*
 * Writes the text once, in awake; an object without a TextHolder is left alone.
 */
#include "game/core/SetText.h"

#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"

namespace game {

void SetText::awake() {
    if (auto* text = gameObject().getComponent<engine::TextHolder>()) text->setText(AndroidText);
}

}  // namespace game
