/*
 * Polls the real-time clock in update, scaling seconds to milliseconds for the limit; done_ keeps
 * a further update from requesting the removal twice.
 */
#include "game/core/DestroyTimer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Time.h"

namespace game {

void DestroyTimer::start() { startedAt_ = engine::Time::realtimeSinceStartup(); }

void DestroyTimer::update() {
    if (done_ || (engine::Time::realtimeSinceStartup() - startedAt_) * 1000 < kMilliseconds) return;
    done_ = true;
    engine::destroy(&gameObject());
}

}  // namespace game
