// The main menu's reward effects and wallet displays on the real scene: coins and sheep fly to their
// counters and a "+"/"-" label follows, bad grants show nothing, and the counters read the store.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "ServicesTestUtil.h"
#include "engine/audio/AudioManager.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"

using engine::GameObject;
using game::EventManager;
using game::Progress;

namespace {

// The name must match in full, so copies are counted under "X(Clone)" and not under "X". An object
// switched off itself or through a parent adds nothing; each match adds the bool's 1, so zero
// means none or none showing.
int activeNamed(const std::string& name) {
    int n = 0;
    GameObject::forEachObject([&](GameObject& go) { n += go.name() == name && go.activeInHierarchy(); });
    return n;
}

// A missing object or a missing Text gives a marker holding the path, such as "<no
// ActionText(Clone)/Text>", so a failed comparison names what was not found instead of crashing on
// null.
std::string textAt(const std::string& path) {
    GameObject* go = GameObject::find(path);
    auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "<no " + path + ">";
}

// Each test gets its own harness. A grant needs open() first, since grantor is null until the
// chest exists; a test that wants the scene to start from stored values saves them before it calls
// open().
class MenuHub : public ::testing::Test {
protected:
    gametest::GameHarness h;
    GameObject* grantor = nullptr;  // the object a grant flies from

    // Returns void because ASSERT_TRUE leaves the enclosing function by a plain return. It can be
    // called again within a test: the menu is loaded anew and grantor points at a new chest, so
    // pointers taken from the earlier visit must not be used afterwards.
    void open() {
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.runFrames(1);
        grantor = &h.createObject("Chest");
        grantor->transform().setPosition({1, -3, 0});
    }
};

TEST_F(MenuHub, EightCoinsFlyWhateverTheAmountThenThePlusLabelReadsIt) {
    open();
    // Both amounts must give eight coins. The second round also needs a clean start: a coin or
    // label left over from "500" would break the exact counts for "5".
    for (const char* amount : {"500", "5"}) {
        SCOPED_TRACE(amount);
        // The arguments are the flying-from object, the counter's name and the amount as text, in
        // that order. The strings are wrapped so that they travel as std::string and not as const
        // char*.
        EventManager::TriggerEvent("StartCoinCollectEffect", grantor, std::string("CoinTargetMainMenu"),
                                   std::string(amount));
        EXPECT_EQ(activeNamed("CoinFly(Clone)"), 8);
        // Two readings bracket the hand-over: at 1.4 s there is no label yet, at 2.2 s the coins
        // are gone and exactly one label stands.
        h.runFor(1.4);
        EXPECT_EQ(activeNamed("ActionText(Clone)"), 0) << "the label waits for the coins";
        h.runFor(0.8);
        EXPECT_EQ(activeNamed("CoinFly(Clone)"), 0) << "each coin is gone once it reached the counter";
        ASSERT_EQ(activeNamed("ActionText(Clone)"), 1);
        EXPECT_EQ(textAt("ActionText(Clone)/Text"), amount);
        EXPECT_EQ(textAt("ActionText(Clone)/Info"), "+");
        h.runFor(2);
        EXPECT_EQ(activeNamed("ActionText(Clone)"), 0) << "the label removes itself";
    }
}

TEST_F(MenuHub, SheepFlyOnePerSheepAndTheLabelShowsTheSheepPicture) {
    open();
    EventManager::TriggerEvent("AddSheepTextAction", grantor, std::string("SheepTargetZoneFarm"),
                               std::string("3"));
    EXPECT_EQ(activeNamed("SheepFly(Clone)"), 3);
    // The sheep label comes between 0.9 and 1.6 s, so these waits differ from those of the coins,
    // whose label is still absent at 1.4 s.
    h.runFor(0.9);
    EXPECT_EQ(activeNamed("ActionText(Clone)"), 0);
    h.runFor(0.7);
    ASSERT_EQ(activeNamed("ActionText(Clone)"), 1);
    EXPECT_EQ(textAt("ActionText(Clone)/Text"), "3");
    // The picture's child is called "gold" for sheep too. The check compares sprite pointers, so
    // it holds only when the image uses the very sprite that find returns for "icon_sheep".
    auto* gold = GameObject::find("ActionText(Clone)/gold")->getComponent<engine::ui::Image>();
    EXPECT_EQ(gold->sprite.get(), engine::Sprite::find("icon_sheep"));
}

TEST_F(MenuHub, GrantsThatCannotBeShownShowNothing) {
    struct Case {
        const char* what;
        const char* event;
        const char* target;
        const char* amount;
    };
    open();
    // The rows cover both things a grant needs, a positive whole number and an existing counter.
    // "3 sheep" must fail although it starts with a valid 3, so the whole text has to be a number.
    for (const Case& c : {Case{"no sheep", "AddSheepTextAction", "SheepTargetZoneFarm", "0"},
                          Case{"fewer than none", "AddSheepTextAction", "SheepTargetZoneFarm", "-3"},
                          Case{"not a count", "AddSheepTextAction", "SheepTargetZoneFarm", "3 sheep"},
                          Case{"no such counter", "AddSheepTextAction", "NoCounter", "3"},
                          Case{"coins to no counter", "StartCoinCollectEffect", "NoCounter", "500"},
                          Case{"spend at no counter", "ShowSubCoinTextAction", "NoCounter", "500"}}) {
        SCOPED_TRACE(c.what);
        EventManager::TriggerEvent(c.event, grantor, std::string(c.target), std::string(c.amount));
        // The wait gives a late label the time to appear; the sheep label, for one, is not there
        // before 0.9 s.
        h.runFor(2);
        // Counts cannot be negative, so a sum of zero proves that each of the three is zero.
        EXPECT_EQ(
            activeNamed("SheepFly(Clone)") + activeNamed("CoinFly(Clone)") + activeNamed("ActionText(Clone)"),
            0);
    }
}

TEST_F(MenuHub, AFlyingCoinEndsWhereItsCounterWasWhenItsSecondLegBegan) {
    open();
    // A plain object without components serves as the counter, because the target is given by its
    // name alone.
    GameObject& counter = h.createObject("MovingCounter");
    counter.transform().setPosition({-2, 4, 0});
    EventManager::TriggerEvent("StartCoinCollectEffect", grantor, std::string("MovingCounter"),
                               std::string("1"));
    // Picks one of the coins in flight; the others are not followed.
    GameObject* coin = GameObject::find("CoinFly(Clone)");
    ASSERT_NE(coin, nullptr);
    h.runFor(0.7);  // the first leg (0.6 s) is over: the coin heads for (-2, 4)
    // Moving the counter only now separates the two possible rules: a coin that kept following it
    // would end near (3, -5), one that fixed its goal at the start of the second leg ends at (-2,
    // 4).
    counter.transform().setPosition({3, -5, 0});
    h.runFor(0.8);
    // Read at 1.5 s, while the coin still exists. By 1.7 s it has been removed, so the raw pointer
    // must not be used after the next wait.
    engine::Vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, -2, 0.05);
    EXPECT_NEAR(p.y, 4, 0.05);
    h.runFor(0.2);
    EXPECT_EQ(activeNamed("CoinFly(Clone)"), 0);
}

// The wallet displays read the store: defaults on a fresh store, stored values otherwise, and a later
// change shows at the display's event.
TEST_F(MenuHub, TheWalletsShowTheStore) {
    open();
    // The displays get 0.6 s before they are read, here and after each later change.
    h.runFor(0.6);
    EXPECT_EQ(textAt("UICanvas/TopBar/CoinZone/Value"), "0");
    EXPECT_EQ(textAt("UICanvas/TopBar/SheepZone/Value"), "0");
    EXPECT_EQ(textAt("UICanvas/TopBar/LevelZone/Value"), "Level 1");
    // The bar stays valid for the whole test because the scene is not loaded again, so the same
    // pointer can be checked before and after the change.
    auto* bar = GameObject::find("UICanvas/TopBar/LevelZone/Bar")->getComponent<engine::ui::Slider>();
    EXPECT_EQ(bar->maxValue, 4);
    EXPECT_EQ(bar->value(), 0);

    // Coins are stored as a double, unlike the three int values below, yet the display shows
    // "1000" without decimals.
    Progress::saveDouble(game::Const::KEY_COIN, 1000);
    Progress::saveInt(game::Const::KEY_SHEEP, 7);
    Progress::saveInt(game::Const::KEY_PlayerLEVEL, 3);
    // 12 is more than level 1's maximum of 4 and less than level 3's 13, so the bar needs its new
    // maximum as well as its new value.
    Progress::saveInt(game::Const::KEY_PlayerXP, 12);
    h.runFor(0.6);
    EXPECT_EQ(textAt("UICanvas/TopBar/CoinZone/Value"), "0") << "nothing announced the change yet";
    // Each display has an event of its own. The level event covers the text and both numbers of
    // the bar.
    EventManager::TriggerEvent("ZoneCoinUpdate");
    EventManager::TriggerEvent("ZoneSheepUIReload");
    EventManager::TriggerEvent("ZoneLevelUpdate");
    h.runFor(0.6);
    EXPECT_EQ(textAt("UICanvas/TopBar/CoinZone/Value"), "1000");
    EXPECT_EQ(textAt("UICanvas/TopBar/SheepZone/Value"), "7");
    EXPECT_EQ(textAt("UICanvas/TopBar/LevelZone/Value"), "Level 3");
    EXPECT_EQ(bar->maxValue, 13);
    EXPECT_EQ(bar->value(), 12);
}

// The sheep count reloads at the scene's start and on its event only: hiding and showing it again keeps
// the last value shown.
TEST_F(MenuHub, TheSheepDisplayWaitsForItsEventAfterBeingShownAgain) {
    // Saved before open(), so the display picks up the 2 at the scene's start without any event.
    Progress::saveInt(game::Const::KEY_SHEEP, 2);
    open();
    h.runFor(0.6);
    GameObject* zone = GameObject::find("UICanvas/TopBar/SheepZone");
    ASSERT_EQ(textAt("UICanvas/TopBar/SheepZone/Value"), "2");
    Progress::saveInt(game::Const::KEY_SHEEP, 9);
    // The store already holds 9 when the zone comes back, so a display that reloaded on being
    // shown would read "9" below instead of "2".
    zone->setActive(false);
    zone->setActive(true);
    h.runFor(0.6);
    EXPECT_EQ(textAt("UICanvas/TopBar/SheepZone/Value"), "2");
    EventManager::TriggerEvent("ZoneSheepUIReload");
    h.runFor(0.6);
    EXPECT_EQ(textAt("UICanvas/TopBar/SheepZone/Value"), "9");
}

// No hub button is silent: each opens its screen (a toast naming the feature stands in for one to come).
// "More games" shows only once a promoted-apps list has loaded: the back-key e2e opens it with one.
TEST_F(MenuHub, EveryButtonAnswers) {
    struct Case {
        const char* button;
        const char* toast;   // "" when the button opens something instead
        const char* dialog;  // the start of the name of what it opens, or ""
    };
    for (const Case& c : {Case{"btnDaily", "", "DialogDailyRewand"}, Case{"btnRank", "", "DialogRanking"},
                          Case{"btnRate", "", "DialogRate"}, Case{"btnFarm", "", "DialogFarm"}}) {
        SCOPED_TRACE(c.button);
        open();
        GameObject::find(std::string("UICanvas/") + c.button)->getComponent<engine::ui::Button>()->press();
        h.runFrames(2);
        bool shown = false;
        if (*c.toast) {
            for (auto* t : GameObject::findObjectsOfType<engine::ui::Text>()) shown |= t->text() == c.toast;
        } else {
            for (auto* t : GameObject::findObjectsOfType<engine::Transform>())
                shown |= t->gameObject().name().rfind(c.dialog, 0) == 0;
        }
        EXPECT_TRUE(shown);
    }
    open();
    GameObject::find("UICanvas/btnShop")->getComponent<engine::ui::Button>()->press();
    h.runFrames(2);
    EXPECT_TRUE(GameObject::find("UICanvas/WeaponShop"));
    open();
    GameObject::find("UICanvas/btnTrophy")->getComponent<engine::ui::Button>()->press();
    h.runFrames(2);
    EXPECT_TRUE(GameObject::find("UICanvas/DialogTropile"));
    // Play opens the level map; the first level of a fresh install opens through the loading scene.
    GameObject::find("UICanvas/btnPlay")->getComponent<engine::ui::Button>()->press();
    h.runFrames(2);
    GameObject* map = GameObject::find("UICanvas/DialogLevelMap");
    ASSERT_TRUE(map && map->activeInHierarchy());
    engine::Transform* first = map->transform().find("Panel/Families/FamilyStart/Levels/Start1");
    ASSERT_NE(first, nullptr);
    first->gameObject().getComponent<engine::ui::Button>()->press();
    h.runFor(0.2);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "LoadingScene");
}

// The sound button mutes and unmutes, shows which, and the choice outlives the visit.
TEST_F(MenuHub, TheSoundButtonMutesAndTheMenuRemembers) {
    open();
    // The button is looked up at each press because open() loads the scene again and a pointer
    // from the first visit would be stale.
    auto press = [] { GameObject::find("UICanvas/btnSound")->getComponent<engine::ui::Button>()->press(); };
    // The steps below count on starting with the sound on; otherwise the first press would unmute.
    ASSERT_FALSE(engine::AudioManager::isMuted());
    press();
    h.runFrames(1);
    EXPECT_TRUE(engine::AudioManager::isMuted());
    // The two pictures must swap, so both are checked: finding "Off" alone would not show that
    // "On" had gone.
    EXPECT_TRUE(GameObject::find("UICanvas/btnSound/Off"));
    EXPECT_FALSE(GameObject::find("UICanvas/btnSound/On"));
    open();
    EXPECT_TRUE(GameObject::find("UICanvas/btnSound/Off")) << "still muted on the next visit";
    // This press acts on the reloaded menu's button. It must start from the remembered state and
    // unmute, not mute a second time.
    press();
    h.runFrames(1);
    EXPECT_FALSE(engine::AudioManager::isMuted());
    EXPECT_TRUE(GameObject::find("UICanvas/btnSound/On"));
}

}  // namespace
