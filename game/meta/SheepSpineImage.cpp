/*
 * Alternates a looping "stand" animation with a single "stand2" hop, which a tap or the
 * once-a-second draw in update() starts through onClick().
 */
#include "game/meta/SheepSpineImage.h"

#include "engine/audio/AudioManager.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace game {

void SheepSpineImage::onEnable() {
    if (spine) spine->setAnimation("stand", true);
}

void SheepSpineImage::update() {
    const double now = engine::Time::timeSinceLevelLoad();
    if (now < time) return;
    time = int(now) + 1;
    if (engine::Random::range(0, 29) == 0) onClick();
}

void SheepSpineImage::onClick() {
    if (!spine) return;
    spine->setAnimation("stand2", false);
    engine::AudioManager::play("sheep");
    // Cancels the return to "stand" still pending from an earlier hop, which would otherwise cut
    // this one short.
    stopAllCoroutines();
    startCoroutine(standAgain());
}

engine::Routine SheepSpineImage::standAgain() {
    co_await engine::waitSeconds(engine::Random::range(2, 3));
    if (spine) spine->setAnimation("stand", true);
}

}  // namespace game
