// The weapon shop of the real main menu: four entries at rising prices bought with the stored coins, an
// owned entry chosen for free, too few coins answered by a toast, and the bought state kept in the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/actors/DialogUpgrade.h"
#include "game/actors/WeaponItem.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/core/TutorialManager.h"

using engine::GameObject;
using game::Progress;
using game::StoreKeys;
using game::WeaponItem;

namespace {

bool textShown(const std::string& s) {
    for (auto* t : GameObject::findObjectsOfType<engine::ui::Text>())
        if (t->text() == s && t->gameObject().activeInHierarchy()) return true;
    return false;
}

class WeaponShop : public ::testing::Test {
protected:
    gametest::GameHarness h;
    std::vector<std::string> coinEvents;  // every coin or unlock event raised, "name param"

    // Opens the menu with `coins` in the store (and the given entries already bought).
    void open(double coins, std::vector<int> bought = {}) {
        Progress::saveDouble(game::Const::KEY_COIN, coins);
        for (int id : bought) Progress::saveBool(StoreKeys::weaponLocked(id), false);
        ASSERT_TRUE(h.loadScene("MainMenu"));
        openShop();
        for (const char* name : {"ShowUnlockEffect", "ShowSubCoinTextAction", "ZoneCoinUpdate"}) {
            game::Listener l;
            l.fn = [this, name](GameObject*, const game::EventText& p, const game::EventText& p2) {
                coinEvents.push_back(std::string(name) + " " + p.value_or("") + (p2 ? " " + *p2 : ""));
            };
            game::EventManager::StartListening(name, l);
        }
    }
    // The shop button's call: the panel slides in and its entries take their first frame.
    void openShop() {
        h.runFrames(1);
        auto* shop = GameObject::findObjectOfType<game::DialogUpgrade>(true);
        ASSERT_NE(shop, nullptr);
        shop->Show();
        h.runFrames(1);
    }
    WeaponItem& entry(int id) {
        GameObject* go = GameObject::find("UICanvas/WeaponShop/Panel/Weapon" + std::to_string(id));
        EXPECT_NE(go, nullptr);
        return *go->getComponent<WeaponItem>();
    }
    static int chosen() { return engine::Settings::getInt(StoreKeys::WEAPON, 0); }
    // The tags entry `id` shows, of "price", "selected" and "choose" (a player should see exactly one).
    std::string tags(int id) {
        WeaponItem& e = entry(id);
        std::string out;
        auto add = [&](const engine::Ref<GameObject>& tag, const char* name) {
            if (tag && tag->activeInHierarchy()) out += out.empty() ? name : std::string(" ") + name;
        };
        add(e.priceTag, "price");
        add(e.txtSelected, "selected");
        add(e.chooseTag, "choose");
        return out;
    }
};

// After a purchase every owned entry but the chosen one offers "Choose", and a locked one only its price.
TEST_F(WeaponShop, EveryEntryShowsOneTagItsPriceSelectedOrChoose) {
    open(2500, {3});
    entry(2).OnClick();
    struct Case {
        int id;
        const char* tag;
    };
    for (const Case& c : {Case{0, "choose"}, Case{1, "price"}, Case{2, "selected"}, Case{3, "choose"}})
        EXPECT_EQ(tags(c.id), c.tag) << "entry " << c.id << " after buying entry 2";
    entry(0).OnClick();
    for (const Case& c : {Case{0, "selected"}, Case{1, "price"}, Case{2, "choose"}, Case{3, "choose"}})
        EXPECT_EQ(tags(c.id), c.tag) << "entry " << c.id << " after choosing entry 0 again";
    EXPECT_TRUE(textShown("Choose"));
}

TEST_F(WeaponShop, FourEntriesAtRisingPricesTheFirstFreeOnAFreshInstall) {
    open(0);
    std::vector<int> prices;
    for (int id = 0; id < 4; ++id) prices.push_back(entry(id).unlockPrice);
    for (size_t i = 1; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]);
    EXPECT_FALSE(entry(0).locked);
    EXPECT_TRUE(entry(1).locked);
    EXPECT_TRUE(entry(0).txtSelected->activeInHierarchy()) << "weapon 0 is chosen on a fresh install";
    EXPECT_FALSE(entry(1).txtSelected->activeInHierarchy());
    EXPECT_TRUE(entry(1).imgIcon->activeInHierarchy());
    EXPECT_EQ(GameObject::find("UICanvas/WeaponShop/TutorialHint(Clone)"), nullptr)
        << "the slot hint is Start5's";
}

TEST_F(WeaponShop, BuyingWithExactlyThePriceLeavesNothingAndKeepsTheEntry) {
    open(2500);
    entry(2).OnClick();
    EXPECT_EQ(Progress::coin(), 0);
    EXPECT_FALSE(Progress::loadBool(StoreKeys::weaponLocked(2), true));
    EXPECT_EQ(chosen(), 2);
    EXPECT_EQ(coinEvents,
              (std::vector<std::string>{"ShowUnlockEffect ", "ShowSubCoinTextAction CoinTargetShop 2500",
                                        "ZoneCoinUpdate "}));
    EXPECT_FALSE(entry(2).imgIcon->activeInHierarchy());
    EXPECT_TRUE(entry(2).txtSelected->activeInHierarchy());
    EXPECT_FALSE(entry(0).txtSelected->activeInHierarchy()) << "only the chosen entry carries the mark";
    GameObject* burst = GameObject::find("UnlockBurst(Clone)");
    ASSERT_NE(burst, nullptr) << "the unlock burst";
    EXPECT_EQ(burst->transform().position().y, 5);
    h.runFor(0.3);
    EXPECT_TRUE(textShown("-")) << "the spend label at the shop's coin counter";
}

TEST_F(WeaponShop, ChoosingAnOwnedEntryCostsNothing) {
    open(1200, {3});
    entry(3).OnClick();
    EXPECT_EQ(chosen(), 3);
    EXPECT_EQ(Progress::coin(), 1200);
    EXPECT_TRUE(coinEvents.empty());
    entry(0).OnClick();
    EXPECT_EQ(chosen(), 0);
    EXPECT_TRUE(entry(0).txtSelected->activeInHierarchy());
    EXPECT_FALSE(entry(3).txtSelected->activeInHierarchy());
}

TEST_F(WeaponShop, TooFewCoinsShowTheToastAndChangeNothing) {
    open(999);
    entry(1).OnClick();
    h.runFrames(2);
    EXPECT_TRUE(textShown("Not enough coins!"));
    EXPECT_EQ(Progress::coin(), 999);
    EXPECT_TRUE(entry(1).locked);
    EXPECT_TRUE(Progress::loadBool(StoreKeys::weaponLocked(1), true));
    EXPECT_EQ(chosen(), 0);
    EXPECT_TRUE(coinEvents.empty());
}

// The bought state lives in the store: the next visit of the menu shows the entry unlocked, and a stored
// "bought" wins over the designer's locked setting.
TEST_F(WeaponShop, ABoughtEntryStaysBoughtOnTheNextVisit) {
    open(1000);
    entry(1).OnClick();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    openShop();
    EXPECT_FALSE(entry(1).locked);
    EXPECT_FALSE(entry(1).imgIcon->activeInHierarchy());
    EXPECT_TRUE(entry(1).txtSelected->activeInHierarchy());
    EXPECT_TRUE(entry(2).locked);
}

// Opened from level Start5 the shop shows the slot hint; a tap in its first second leaves it, a later one closes it.
TEST_F(WeaponShop, TheSlotHintOfStartFiveClosesOnlyAfterItsFirstSecond) {
    game::runState().Level_Type = "Start";
    game::runState().Level_Number = 5;
    open(0);
    GameObject* hint = GameObject::find("UICanvas/WeaponShop/TutorialHint(Clone)");
    ASSERT_NE(hint, nullptr);
    auto* tutorial = hint->getComponent<game::TutorialManager>();
    h.runFor(0.5);
    tutorial->Close();
    h.runFrames(1);
    ASSERT_NE(GameObject::find("UICanvas/WeaponShop/TutorialHint(Clone)"), nullptr);
    h.runFor(1.6);
    EXPECT_TRUE(textShown("Add more slots to choose more UFOs")) << "typed in full after 2 s";
    tutorial->Close();
    h.runFrames(1);
    EXPECT_EQ(GameObject::find("UICanvas/WeaponShop/TutorialHint(Clone)"), nullptr);
}

}  // namespace
