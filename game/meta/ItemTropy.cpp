/*
 * Uses its object's name as the store key, so renaming the object changes which treasure lights
 * it.
 */
#include "game/meta/ItemTropy.h"

#include "engine/object/GameObject.h"
#include "game/core/Progress.h"

namespace game {

void ItemTropy::start() {
    if (!Progress::loadBool(gameObject().name(), false)) return;
    lit_ = true;
    if (img) img->colour = engine::Color::white();
}

}  // namespace game
