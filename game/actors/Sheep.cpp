#include "game/actors/Sheep.h"

#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Sevice.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kHardBump = 3;          // impact force (N·s) whose bump re-arms even without a skeleton
constexpr double kRestoreSeconds = 2;   // the bump reaction re-arms this long after it began
constexpr float kEffectRise = 0.5f;     // units the death effect rises
constexpr float kEffectRiseSeconds = 1;
constexpr float kEffectStartScale = 0.2f;
constexpr float kEffectGrowSeconds = 0.5f;

void removeEffect(GameObject* effect) {
    if (effect) engine::destroy(effect);
}
}  // namespace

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
    EventManager::TriggerEvent("StopGame", &gameObject());
    isDie = true;
    playDeathEffect();
    if (dieFace) dieFace->setActive(true);
}

void Sheep::playDeathEffect() {
    if (!dieEffect) return;
    engine::Vec3 at = centerPos ? centerPos->position() : transform().position();
    GameObject& effect = engine::instantiate(*dieEffect, at, engine::Vec3{}, nullptr);
    engine::Transform& tr = effect.transform();
    engine::Ref<GameObject> ref(effect);
    // The effect itself owns the tweens, so it is removed even when the sheep is gone by then.
    engine::tween::localMoveY(tr, at.y + kEffectRise, kEffectRiseSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([ref] { removeEffect(ref.get()); });
    engine::Vec3 ownScale = tr.localScale();
    tr.setLocalScale({kEffectStartScale, kEffectStartScale, kEffectStartScale});
    engine::tween::scale(tr, ownScale, kEffectGrowSeconds);
    // Question marks stay where they appeared after the effect has gone.
    std::vector<engine::Transform*> questions;
    for (int i = 0; i < tr.childCount(); ++i)
        if (tr.child(i)->gameObject().name() == "Question") questions.push_back(tr.child(i));
    for (engine::Transform* q : questions) q->setParent(nullptr, true);
}

void Sheep::dieEffectMoveEnd(GameObject* effect) { removeEffect(effect); }

}  // namespace game
