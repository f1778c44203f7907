#pragma once
// A coin chest placed in a level (tagged "Chest"): a hard enough knock, the blade or a burning stone opens
// it; it pays into the stored coin total at once and shows its emptied look 2 s later. A chest with a
// `goldSecond` remembers being opened (key: scene name + chest name), and on later plays of the scene
// that chest stands in its place. Designers number chests with a suffix "(n)" in the object name, n from
// 1 to 29.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"

namespace engine {
class Collision2D;
}

namespace game {

class ChestManager : public engine::Behaviour {
public:
    int amount = 200;                                  // base coins paid
    int randomAddon = 10;                              // bonus drawn from 0 to randomAddon - 1
    engine::Ref<engine::GameObject> goldSecond;        // the chest shown here once this one was opened
    engine::Ref<engine::Sprite> img_null;              // the emptied look
    engine::Ref<engine::GameObject> effectCoinPrelab;  // coin burst when it opens
    engine::Ref<engine::GameObject> actionText;        // floating text with children "Text" and "Info"
    bool isRoot = false;                               // placed in the level (its name carries its number)
    std::string UniqueChestID;                         // the number suffix "(n)"

    // Opens the chest: burst, coins, the record of the taken prize, floating text. Once only.
    void CollectChest();
    void SetUniqueChestID(const std::string& id) { UniqueChestID = id; }
    void SetIsRoot(bool root) { isRoot = root; }
    bool isCollectDone() const { return collectDone; }
    bool isOpened() const { return isKilled; }
    // The progress-store key remembering this chest (set on its first frame).
    const std::string& chestId() const { return ChestID; }
    // The contact rule: the other body's object and the impact force (N·s).
    void hitBy(const engine::GameObject& other, float impact);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<ChestManager>& t) {
        t.field("amount", &ChestManager::amount)
            .field("randomAddon", &ChestManager::randomAddon)
            .field("goldSecond", &ChestManager::goldSecond)
            .field("img_null", &ChestManager::img_null)
            .field("effectCoinPrelab", &ChestManager::effectCoinPrelab)
            .field("actionText", &ChestManager::actionText)
            .field("isRoot", &ChestManager::isRoot)
            .field("UniqueChestID", &ChestManager::UniqueChestID);
        t.method("CollectChest", &ChestManager::CollectChest)
            .method("SetUniqueChestID", &ChestManager::SetUniqueChestID)
            .method("SetIsRoot", &ChestManager::SetIsRoot);
    }

    // Impact force (N·s) that opens a chest.
    static constexpr float kOpeningImpact = 1;
    // Numbers a designer may give chests of one scene: "(1)" to "(29)".
    static constexpr int kMaxChestNumber = 29;
    // The number suffix found in a chest name ("" when it has none from 1 to 29).
    static std::string numberSuffix(const std::string& name);

private:
    engine::Routine emptyLater();

    std::string ChestID;
    bool isKilled = false;
    bool collectDone = false;
};

}  // namespace game
