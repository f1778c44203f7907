/*
 * Schedules volleys by whole seconds of level time: update moves `time` on to the next volley
 * before it starts the current one. Breaking the cannon sets isKill, which ends the scheduling.
 */
#include "game/actors/CannonAutoShot.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "game/core/LevelClock.h"
#include "game/core/Sevice.h"

namespace game {

void CannonAutoShot::update() {
    if (isKill || !LevelClock::reached(time)) return;
    int t = LevelClock::wholeSeconds();
    // Example: at second 10 with shotTimeDelay 4, 3 projectiles and pauses of 0.5 s, the next
    // volley is at 10 + 4 + int(1.5) = 15.
    time = t + (shotTimeDelay < 0 ? engine::Random::range(2, 4) : shotTimeDelay);
    if (bulletPerShot > 1) time += int(delayOfBulletPerShot * float(bulletPerShot));
    // A delay of exactly 1 fires one projectile without loading, whatever bulletPerShot says.
    if (shotTimeDelay == 1) {
        playFire();
        engine::AudioManager::play("cannon air shot");
        shootOne();
    } else if (gameObject().activeInHierarchy()) {
        volley_ = startCoroutine(volley());
    }
}

engine::Routine CannonAutoShot::volley() {
    playFire();
    engine::AudioManager::play("fire");
    co_await engine::waitSeconds(loadtime);
    engine::AudioManager::play("cannon air shot");
    if (bulletPerShot < 2) {
        shootOne();
        stopFire();
        co_return;
    }
    for (int i = 0; i < bulletPerShot; ++i) {
        shootOne();
        co_await engine::waitSeconds(delayOfBulletPerShot);
    }
    // Reached only after the pause that follows the last projectile, so the fire burns through it.
    stopFire();
}

void CannonAutoShot::shootOne() {
    if (fireProjectile(kForce, true)) engine::Log::debug("cannon: \"" + gameObject().name() + "\" shoots");
}

void CannonAutoShot::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(Sevice::ImpactForce(collision));
}

void CannonAutoShot::hitBy(float impact) {
    if (!isKill && impact >= kBreakingImpact) setKilled();
}

void CannonAutoShot::setKilled() {
    // The volley does not look at isKill, so without this stop a broken cannon would finish its
    // remaining shots.
    if (volley_) stopCoroutine(volley_);
    volley_ = 0;
    if (!isKill) engine::Log::info("cannon: automatic cannon \"" + gameObject().name() + "\" broken");
    isKill = true;
    if (auto* display = getComponent<engine::SpriteRenderer>(); display && crash) display->sprite = crash;
    stopFire();
}

}  // namespace game
