// content/economy.json is where a designer reads the economy; the numbers the game runs on live in the
// farm and daily-reward prefabs, the main menu's weapon shop and the game's constants. These tests fail
// when any of them and the sheet disagree.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "GameHarness.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "game/actors/WeaponItem.h"
#include "game/core/Const.h"
#include "game/meta/DialogRewandTime.h"
#include "game/meta/ItemDailiRewand.h"
#include "game/meta/ItemSheepFarm.h"

using engine::GameObject;
using nlohmann::json;

namespace {

class EconomySheet : public ::testing::Test {
protected:
    gametest::GameHarness h;
    json sheet;

    void SetUp() override {
        std::ifstream f(engine::ContentLoader::contentDir() / "economy.json");
        ASSERT_TRUE(f) << "content/economy.json is missing";
        sheet = json::parse(f, nullptr, false);
        ASSERT_FALSE(sheet.is_discarded()) << "content/economy.json is not JSON";
    }
    // Every `T` of the scene, active or not, by its number `key` (slot id, day, weapon id).
    template <class T>
    static std::map<int, T*> byNumber(int T::*key) {
        std::map<int, T*> out;
        for (T* c : GameObject::findObjectsOfType<T>(true)) out[c->*key] = c;
        return out;
    }
    // A copy of the prefab `name` in the menu scene, for its components to be read.
    GameObject& copyOf(const char* name) {
        GameObject* prefab = engine::Resources::loadPrefab(name);
        EXPECT_NE(prefab, nullptr) << name;
        return engine::instantiate(*prefab, {}, {}, nullptr);
    }
};

TEST_F(EconomySheet, TheFarmSlotsCostWhatTheSheetSays) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    copyOf("Quillmoor/DialogFarm");
    auto slots = byNumber(&game::ItemSheepFarm::id);
    ASSERT_EQ(slots.size(), sheet["farm"]["slots"].size());
    for (auto& row : sheet["farm"]["slots"]) {
        auto* slot = slots[row["id"].get<int>()];
        ASSERT_NE(slot, nullptr) << "no farm slot " << row["id"];
        EXPECT_EQ(slot->unlockPrice, row["price"].get<int>()) << "slot " << row["id"];
        EXPECT_EQ(slot->locked, row["locked"].get<bool>()) << "slot " << row["id"];
    }
    EXPECT_EQ(sheet["farm"]["coinsPerSheep"], game::Const::COIN_SHEEP_COLLECT);
    EXPECT_EQ(sheet["farm"]["productionSeconds"], game::ItemSheepFarm::kBaseProductionSeconds);
    EXPECT_EQ(sheet["farm"]["speedUpMinutes"], game::Const::TIME_SHEEP_FASTER);
    EXPECT_EQ(sheet["farm"]["speedUpsPerLaunch"], game::DialogRewandTime::kPerLaunch);
}

TEST_F(EconomySheet, TheDailyRewardGivesWhatTheSheetSays) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    copyOf("Quillmoor/DialogDailyRewand");
    auto days = byNumber(&game::ItemDailiRewand::day);
    ASSERT_EQ(days.size(), sheet["dailyReward"]["days"].size());
    for (auto& row : sheet["dailyReward"]["days"]) {
        auto* item = days[row["day"].get<int>()];
        ASSERT_NE(item, nullptr) << "no day " << row["day"];
        EXPECT_EQ(item->coin, row.value("coin", 0)) << "day " << row["day"];
        EXPECT_EQ(item->sheep, row.value("sheep", 0)) << "day " << row["day"];
    }
    EXPECT_EQ(sheet["dailyReward"]["hoursBetweenClaims"], game::Const::TIME_REWAND_DAY_PER_HOUR);
}

TEST_F(EconomySheet, TheWeaponShopPricesAreTheSheets) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    auto weapons = byNumber(&game::WeaponItem::id);
    ASSERT_EQ(weapons.size(), sheet["weapons"].size());
    for (auto& row : sheet["weapons"]) {
        auto* w = weapons[row["id"].get<int>()];
        ASSERT_NE(w, nullptr) << "no weapon " << row["id"] << " in the shop";
        EXPECT_EQ(w->unlockPrice, row["price"].get<int>()) << row["name"];
    }
}

}  // namespace
