/*
 * Swaps in the replacement picture and tints it half grey on the object's UI image, falling back
 * to its sprite renderer when there is no image; with neither, nothing changes.
 */
#include "game/level/StarWinPanelChange.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

void StarWinPanelChange::change() {
    if (!star) return;
    constexpr engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    if (auto* image = getComponent<engine::ui::Image>()) {
        image->sprite = star;
        image->setColor(grey);
    } else if (auto* renderer = getComponent<engine::SpriteRenderer>()) {
        renderer->sprite = star;
        renderer->setColor(grey);
    }
}

}  // namespace game
