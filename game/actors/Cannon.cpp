/*
 * Decides whether a contact sets the cannon off, then runs its single shot. isKill is set at the
 * first accepted hit, before the loading wait, so hits during that wait cannot start another shot.
 */
#include "game/actors/Cannon.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision2D.h"
#include "game/core/Sevice.h"
#include "game/world/FireStone.h"

namespace game {

void Cannon::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(collision.gameObject(), Sevice::ImpactForce(collision));
}

void Cannon::hitBy(const engine::GameObject& other, float impact) {
    if (isKill) return;
    // A FireStone tagged "stone" counts at any impact; for other objects 1.9 does nothing and 2
    // fires.
    bool fireStone = other.compareTag("stone") && other.getComponent<FireStone>();
    if (!fireStone && impact < kFiringImpact) return;
    isKill = true;
    playFire();
    if (gameObject().activeInHierarchy()) startCoroutine(shoot());
}

engine::Routine Cannon::shoot() {
    engine::AudioManager::play("fire");
    co_await engine::waitSeconds(kLoadSeconds);
    engine::AudioManager::play("cannon shot");
    stopFire();
    fireProjectile(kForce, false);
    engine::Log::info("cannon: \"" + gameObject().name() + "\" fires");
}

}  // namespace game
