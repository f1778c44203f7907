/*
 * Draws one list entry, once, in start.
 */
#include "game/core/SpriteColorChange.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"

namespace game {

void SpriteColorChange::start() {
    auto* renderer = getComponent<engine::SpriteRenderer>();
    // An empty list would make the upper bound -1; the sprite then keeps its own colour.
    if (!renderer || colors.empty()) return;
    renderer->setColor(colors[size_t(engine::Random::range(0, int(colors.size()) - 1))]);
}

}  // namespace game
