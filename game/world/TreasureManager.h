#pragma once
// A treasure hidden in a level (tagged "Chest", named "Treasure" + its number from 1): it glows while
// closed; a hit of impact 2 or the blade opens it. It pays coins, records itself under its own name (the
// trophies count these) and raises "CoinGamePanelTrigger"; 3 s later it floats up and away. On later
// plays its `Chest` stands in its place.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace engine {
class Collision2D;
}

namespace game {

class TreasureManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effectTreasurePrelab;  // glow kept on it while closed
    engine::Ref<engine::GameObject> effectCoinPrelab;      // coin burst
    engine::Ref<engine::GameObject> effectHitPrelab;       // shown where a hard hit opens it
    engine::Ref<engine::GameObject> actionText;            // floating text, as for chests
    engine::Ref<engine::GameObject> Chest;                 // what stands here once it was opened
    engine::Ref<engine::GameObject> UFOGetEffect;          // shown when it starts to float away

    // Opens the treasure and pays. Once only.
    void CollectChest();
    bool isCollectDone() const { return collectDone; }
    bool isOpened() const { return isKilled; }
    // The contact rule with the impact force (N·s).
    void hitBy(float impact);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<TreasureManager>& t) {
        t.field("effectTreasurePrelab", &TreasureManager::effectTreasurePrelab)
            .field("effectCoinPrelab", &TreasureManager::effectCoinPrelab)
            .field("effectHitPrelab", &TreasureManager::effectHitPrelab)
            .field("actionText", &TreasureManager::actionText)
            .field("Chest", &TreasureManager::Chest)
            .field("UFOGetEffect", &TreasureManager::UFOGetEffect);
        t.method("CollectChest", &TreasureManager::CollectChest);
    }

    // Impact force (N·s) that opens a treasure.
    static constexpr float kOpeningImpact = 2;

private:
    engine::Routine endShow();
    engine::Routine floatAway();

    int amount = 150;      // base coins paid
    int randomAddon = 10;  // bonus drawn from 0 to randomAddon - 1
    bool isKilled = false;
    bool collectDone = false;
    engine::Ref<engine::GameObject> effectTreasure;
    engine::Ref<engine::GameObject> effectCoin;
};

}  // namespace game
