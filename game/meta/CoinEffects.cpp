/*
 * Flies an object to a target in two chained tweens, the end of each leg calling the next step,
 * and destroys it after the last. The target is carried between legs as a Ref, so one that is gone
 * when the first leg ends cuts the flight short.
 */
#include "game/meta/CoinEffects.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/WorldPoint.h"
#include "game/meta/MapManager.h"

namespace game {

void CoinEffects::start() {
    // If setTarget was already called before the first frame, flying_ keeps this from starting a
    // second flight.
    if (target && !flying_) setTarget(target.get(), false);
}

void CoinEffects::setTarget(engine::Transform* to, bool isCenter) {
    flying_ = true;
    engine::Vec3 p = transform().position();
    if (!isCenter) {
        // Whole-unit offsets of -2, -1, 0 or 1, drawn separately for each axis.
        p.x += float(engine::Random::range(-2, 1));
        p.y += float(engine::Random::range(-2, 1));
    }
    engine::Ref<engine::Transform> aim(to);
    engine::tween::localMove(transform(), p, kAroundSeconds)
        .ease(engine::Ease::OutExpo)
        .onComplete([this, aim] { moveAroundComplete(aim.get()); });
}

void CoinEffects::moveAroundComplete(engine::Transform* to) {
    if (!to) {
        moveTargetComplete(nullptr);
        return;
    }
    engine::Ref<engine::Transform> aim(to);
    // Where the counter is now: later moves of it are not followed.
    engine::Vec3 end = worldPointOf(to->gameObject());
    engine::tween::localMove(transform(), end, kToTargetSeconds)
        .ease(engine::Ease::OutExpo)
        .onComplete([this, aim] { moveTargetComplete(aim.get()); });
}

void CoinEffects::moveTargetComplete(engine::Transform*) { engine::destroy(&gameObject()); }

}  // namespace game
