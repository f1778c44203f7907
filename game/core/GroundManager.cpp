/*
 * Draws one sprite and shares it among all the renderers, so they match; with no sprites, nothing
 * changes.
 */
#include "game/core/GroundManager.h"

#include "engine/time/Random.h"

namespace game {

void GroundManager::start() {
    if (sprites.empty()) return;
    const auto& pick = sprites[size_t(engine::Random::range(0, int(sprites.size()) - 1))];
    for (auto& renderer : imgs)
        if (renderer) renderer->sprite = pick;
}

}  // namespace game
