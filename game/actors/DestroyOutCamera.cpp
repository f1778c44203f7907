/*
 * Checks the height on each update; a y exactly on a bound still counts as inside.
 */
#include "game/actors/DestroyOutCamera.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace game {

void DestroyOutCamera::update() {
    float y = transform().position().y;
    if (y < y_min || (y_max > 0 && y > y_max)) engine::destroy(gameObject());
}

}  // namespace game
