#include "game/actors/Sheep.h"
#include "game/core/Events.h"

#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "game/actors/RisingEffect.h"
#include "game/core/EventManager.h"
#include "game/core/RunState.h"
#include "game/core/Sevice.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kHardBump = 3;         // impact force (N·s) whose bump re-arms even without a skeleton
constexpr double kRestoreSeconds = 2;  // the bump reaction re-arms this long after it began

void removeEffect(GameObject* effect) {
    if (effect) engine::destroy(effect);
}
}  // namespace

void Sheep::onEnable() { EventManager::StartListening(Events::StartGame, this, &Sheep::onNextRun); }

void Sheep::onDisable() { EventManager::StopListening(Events::StartGame, this, &Sheep::onNextRun); }

void Sheep::onNextRun(GameObject*, const EventText&, const EventText&) {
    // The run this sheep died in is over: the field the next run starts on has no dead in it.
    if (isDie) engine::destroy(gameObject());
}

void Sheep::onCollisionEnter(const engine::Collision2D& collision) {
    if (collision.gameObject().compareTag("ground") && !isAllowGroundHit) return;
    if (isVaCham) return;
    isVaCham = true;
    vacham(true);
    // With a skeleton vacham already started a restore; both end the bump at the same moment.
    if (Sevice::ImpactForce(collision) >= kHardBump) startCoroutine(restore());
}

void Sheep::vacham(bool isAudio) {
    if (isAudio && !isDie) engine::AudioManager::play("sheep");
    if (spine) {
        spine->setAnimation("stand2", false);
        spine->initialize();
        startCoroutine(restore());
    }
}

engine::Routine Sheep::restore() {
    co_await engine::waitSeconds(kRestoreSeconds);
    isVaCham = false;
    if (spine) {
        spine->setAnimation("stand", true);
        spine->initialize();
    }
}

void Sheep::forceDie() {
    if (isDie || !canDie) return;
    engine::AudioManager::play("sheep die");
    // The first death of a run names why it ended (the run controller clears it when a run starts).
    if (!runState().isWin && runState().endCause.empty()) runState().endCause = cause_;
    EventManager::TriggerEvent(Events::StopGame, &gameObject());
    isDie = true;
    playDeathEffect();
    if (dieFace) dieFace->setActive(true);
}

void Sheep::forceDieBy(GameObject* killer, const std::string& cause) {
    if (isDie || !canDie) return;
    killer_ = killer;
    cause_ = cause;
    forceDie();
}

void Sheep::playDeathEffect() {
    if (!dieEffect) return;
    playRisingEffect(*dieEffect, centerPos ? centerPos->position() : transform().position());
}

void Sheep::dieEffectMoveEnd(GameObject* effect) { removeEffect(effect); }

}  // namespace game
