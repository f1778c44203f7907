/*
 * One coroutine runs both waits in turn; with the defaults the object is destroyed about 11
 * seconds after start.
 */
#include "game/core/StopEffect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace game {

engine::Routine StopEffect::run() {
    co_await engine::waitSeconds(time);
    // A missing effect skips only the stop; the object is still destroyed.
    if (effect) effect->stop();
    co_await engine::waitSeconds(delayToDestroy);
    engine::destroy(&gameObject());
}

}  // namespace game
