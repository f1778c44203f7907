/*
 * Pays a chest's coins once and swaps an already opened chest for its replacement on a later play.
 * start settles the object's name and builds the store key from it, and CollectChest writes the
 * opened mark under that key. Contacts arrive through hitBy, which filters them by tag and impact.
 */
#include "game/world/ChestManager.h"

#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Progress.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/world/CoinPrize.h"

namespace game {

using engine::GameObject;

std::string ChestManager::numberSuffix(const std::string& name) {
    for (int n = 1; n <= kMaxChestNumber; ++n) {
        // The closing bracket is part of the search, so "Chest(12)" does not match "(1)" and
        // yields "(12)".
        std::string suffix = "(" + std::to_string(n) + ")";
        if (name.find(suffix) != std::string::npos) return suffix;
    }
    return {};
}

void ChestManager::start() {
    // The name must be final before the key is built from it. A replacement named "Gold" that was
    // handed "(3)" becomes "Gold(3)", which keeps its key apart from those of other numbered
    // copies.
    if (isRoot) UniqueChestID = numberSuffix(gameObject().name());
    else gameObject().setName(gameObject().name() + UniqueChestID);
    ChestID = StoreKeys::chestTaken(engine::SceneManager::activeScene().name(), gameObject().name());
    if (!goldSecond || Progress::loadInt(ChestID, 0) != 1) return;
    // Opened on an earlier play: the designer's replacement stands here instead.
    GameObject& copy =
        engine::instantiate(*goldSecond, transform().position(), transform().eulerAngles(), nullptr);
    if (auto* chest = copy.getComponent<ChestManager>()) {
        chest->SetUniqueChestID(UniqueChestID);
        chest->SetIsRoot(false);
    }
    engine::destroy(&gameObject());
}

void ChestManager::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(collision.gameObject(), Sevice::ImpactForce(collision));
}

void ChestManager::hitBy(const GameObject& other, float impact) {
    if (isKilled || other.compareTag("water") || impact < kOpeningImpact) return;
    CollectChest();
}

void ChestManager::CollectChest() {
    if (isKilled) return;
    // Set before any payment, so further knocks during the two-second show pay nothing.
    isKilled = true;
    engine::Vec3 at = transform().position();
    if (effectCoinPrelab) engine::instantiate(*effectCoinPrelab, at, CoinPrize::kBurstTurn, &transform());
    // A chest opened while inactive still pays, but skips the emptied look and never sets
    // collectDone.
    if (gameObject().activeInHierarchy()) startCoroutine(emptyLater());
    // Drawn once, so the payment, the text and the log agree; the defaults give 200 to 209 coins.
    int coins = CoinPrize::draw(amount, randomAddon);
    {
        Progress::Batch batch;  // the chest's mark and its coins together: never paid twice, never lost
        if (goldSecond) Progress::saveInt(ChestID, 1);
        CoinPrize::pay(coins);
    }
    CoinPrize::showText(actionText, at, transform().parent(), coins);
    CoinPrize::logPaid("chest", gameObject(), coins);
}

engine::Routine ChestManager::emptyLater() {
    co_await engine::waitSeconds(CoinPrize::kShowSeconds);
    collectDone = true;
    if (auto* display = getComponent<engine::SpriteRenderer>(); display && img_null)
        display->sprite = img_null;
}

}  // namespace game
