/*
 * Passes time to the engine's delayed destroy; 0 still counts as a delay, and ForceDestroy checks
 * no sign.
 */
#include "game/core/AutoDestroy.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace game {

void AutoDestroy::start() {
    if (time >= 0) engine::destroy(&gameObject(), time);
}

void AutoDestroy::ForceDestroy(float after) { engine::destroy(&gameObject(), after); }

}  // namespace game
