/*
 * Decides once, at the start, whether the moon stays, and if so gives it a place and a sprite.
 */
#include "game/core/MoonManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Random.h"

namespace game {

void MoonManager::start() {
    // With 3 the draw is 0, 1 or 2, and 0 keeps the moon. Values below 1 remove it without a draw,
    // so range() never gets an upper bound below its lower one.
    if (chanceOneIn < 1 || engine::Random::range(0, chanceOneIn - 1) != 0) {
        engine::destroy(&gameObject());
        return;
    }
    engine::Vec3 p = transform().position();
    transform().setPosition({float(engine::Random::range(-2, 2)), 2, p.z});
    if (render && !list.empty()) {
        const auto& pick = list[size_t(engine::Random::range(0, int(list.size()) - 1))];
        if (pick) render->sprite = pick;
    }
}

}  // namespace game
