/*
 * Pays out a treasure once and remembers it by object name. A contact goes through the impact test
 * to CollectChest, which can also be called directly; that pays, saves and announces in one go,
 * then leaves two coroutines to finish the show and float the object away. On a later start the
 * saved record makes the treasure replace itself with its chest.
 */
#include "game/world/TreasureManager.h"
#include "game/core/Events.h"

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/world/ChestManager.h"
#include "game/world/CoinPrize.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kFloatAfter = 3;     // seconds from opening to floating away
constexpr float kFloatSeconds = 10;  // the climb to the top
constexpr float kFloatToY = 5;       // height it climbs to (its parent's space)
}  // namespace

void TreasureManager::start() {
    if (effectTreasurePrelab)
        effectTreasure =
            &engine::instantiate(*effectTreasurePrelab, transform().position(), engine::Vec3{}, &transform());
    // The object's name is the save key, so renaming a treasure makes it count as unopened.
    if (!Progress::loadBool(gameObject().name(), false)) return;
    // Found on an earlier play: its chest stands here instead.
    if (Chest) {
        GameObject& copy = engine::instantiate(*Chest, transform().position(), engine::Vec3{}, nullptr);
        if (auto* chest = copy.getComponent<ChestManager>()) {
            chest->SetUniqueChestID(gameObject().name());
            chest->SetIsRoot(false);
        }
    }
    engine::destroy(&gameObject());
}

void TreasureManager::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(Sevice::ImpactForce(collision));
}

void TreasureManager::hitBy(float impact) {
    // An impact of exactly 2 opens it. The isKilled test is needed here too, or later bumps would
    // show the hit effect again.
    if (isKilled || impact < kOpeningImpact) return;
    if (effectHitPrelab)
        engine::instantiate(*effectHitPrelab, transform().position(), engine::Vec3{}, nullptr);
    CollectChest();
}

void TreasureManager::CollectChest() {
    if (isKilled) return;
    // Set before the event below is raised, so a listener that calls back in cannot be paid twice.
    isKilled = true;
    engine::AudioManager::play("levelup2");
    if (effectTreasure)
        if (auto* glow = effectTreasure->getComponent<engine::ParticleSystem>(); glow && glow->isPlaying())
            glow->stop();
    engine::Vec3 at = transform().position();
    if (effectCoinPrelab)
        effectCoin = &engine::instantiate(*effectCoinPrelab, at, CoinPrize::kBurstTurn, nullptr);
    // An inactive treasure still pays and is recorded, but it never floats away and collectDone
    // stays false.
    bool live = gameObject().activeInHierarchy();
    if (live) startCoroutine(endShow());
    int coins = CoinPrize::draw(amount, randomAddon);
    {
        // The batch ends with this block, before the event is raised.
        Progress::Batch batch;  // found, announced and paid as one change
        Progress::saveBool(gameObject().name(), true);
        Progress::saveBool(StoreKeys::TREASURE_NOFI, true);
        CoinPrize::pay(coins);
    }
    EventManager::TriggerEvent(Events::CoinGamePanelTrigger, &gameObject());
    CoinPrize::showText(actionText, at, transform().parent(), coins);
    CoinPrize::logPaid("treasure", gameObject(), coins);
    if (live) startCoroutine(floatAway());
}

engine::Routine TreasureManager::endShow() {
    co_await engine::waitSeconds(CoinPrize::kShowSeconds);
    collectDone = true;
}

engine::Routine TreasureManager::floatAway() {
    co_await engine::waitSeconds(kFloatAfter);
    engine::Vec3 at = transform().position();
    if (UFOGetEffect) engine::instantiate(*UFOGetEffect, at, engine::Vec3{}, nullptr);
    if (auto* shape = getComponent<engine::PolygonCollider2D>()) shape->setEnabled(false);
    // Held as a Ref because the callback runs 10 s later, when the body may be gone.
    engine::Ref<engine::Rigidbody2D> body = getComponent<engine::Rigidbody2D>();
    engine::tween::localMove(transform(), {at.x, kFloatToY, 0}, kFloatSeconds)
        .ease(engine::Ease::OutQuad)
        .onComplete([body] {
            // A static body is not pulled back down by gravity once the tween ends.
            if (body) body->setBodyType(engine::RigidbodyType2D::Static);
        });
}

}  // namespace game
