// The economy's buttons under a player's thumb, on the real main menu with a clock server on 127.0.0.1:
// every button that grants, spends or opens a grant is tapped twice, the second tap starting one frame
// after the first ended (the dialog the first opened is still zooming in), and pays exactly once.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game/ClockServer.h"
#include "../game/GameHarness.h"
#include "PlayerTaps.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Config.h"
#include "engine/platform/FakeAdNetwork.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/DialogFarm.h"
#include "game/meta/DialogRewandGold.h"
#include "game/meta/DialogRewandTime.h"
#include "game/meta/ItemSheepFarm.h"
#include "game/meta/MapManager.h"

using engine::GameObject;
using game::Progress;
using game::StoreKeys;

namespace {

class EconomyTaps : public ::testing::Test {
protected:
    std::unique_ptr<gametest::GameHarness> h;  // reset in TearDown, before the clock server stops
    engine::FakeAdNetwork* ads = nullptr;
    gametest::ClockServer clock{*engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};

    // A fresh player (a new data folder) whose store `prepare` fills, in the main menu with its clock loaded.
    void freshMenu(const std::function<void()>& prepare = {}) {
        h.reset();
        h = std::make_unique<gametest::GameHarness>();
        engine::Config::set("clock.server", clock.url());
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
        auto fake = std::make_unique<engine::FakeAdNetwork>();
        ads = fake.get();
        engine::AdNetwork::install(std::move(fake));
        // The daily reward does not open by itself: each case opens what it taps.
        game::Progress::saveInt(StoreKeys::REWAND_DAY, 1);
        if (prepare) prepare();
        ASSERT_TRUE(h->loadScene("MainMenu"));
        ASSERT_TRUE(gametest::runUntilAnswered(*h, [] {
            return game::MapManager::instance && game::MapManager::instance->isTimeLoaded();
        })) << "the menu's hub did not load the clock";
        h->runFor(1);
        if (auto* d = GameObject::findObjectOfType<game::DialogDailyRewand>(); d && d->isActiveAndEnabled())
            d->gameObject().setActive(false);  // opened by itself for a due claim; the cases open it again
        h->runFrames(1);
    }
    void TearDown() override { h.reset(); }

    static engine::Vec2 middleOf(GameObject* go) { return gametest::middleOf(go); }
    void tap(GameObject* go) { gametest::tap(*h, go); }
    // Two taps on the spot `go` had when the first began, the second pressed one frame after the first
    // was released (a thumb that bounces).
    void doubleTap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        const engine::Vec2 at = middleOf(go);
        for (int i = 0; i < 2; ++i) {
            gametest::tapAt(*h, at);
            h->runFrames(1);  // the frame between the taps
        }
    }
    static GameObject* under(GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    template <class C>
    static GameObject* dialog() {
        auto* d = GameObject::findObjectOfType<C>();
        return d && d->isActiveAndEnabled() ? &d->gameObject() : nullptr;
    }
    template <class C>
    static size_t count() {
        return GameObject::findObjectsOfType<C>().size();
    }
    GameObject* openDaily() {
        tap(GameObject::find("UICanvas/btnDaily"));
        h->runFor(0.5);
        return dialog<game::DialogDailyRewand>();
    }
    GameObject* openFarm() {
        tap(GameObject::find("UICanvas/btnFarm"));
        h->runFor(0.5);
        return dialog<game::DialogFarm>();
    }
    // The video the open grant dialog asked for plays to its end and is closed.
    void watchVideo() {
        ads->completeVideoLoad(true);
        h->runFrames(1);
        ads->finishVideo();
        h->runFrames(1);
        ads->closeVideo();
        h->runFor(3);
    }
    static int day() { return Progress::loadInt(StoreKeys::REWAND_DAY, 1); }
};

TEST_F(EconomyTaps, TheDailyClaimPaysOneDay) {
    freshMenu();
    doubleTap(under(openDaily(), "Panel/BtnClaim"));
    EXPECT_DOUBLE_EQ(Progress::coin(), 100);
    EXPECT_EQ(day(), 2);
}

TEST_F(EconomyTaps, TheDoubledDailyClaimOpensOneGrantAndItsVideoPaysOneDay) {
    freshMenu();
    doubleTap(under(openDaily(), "Panel/BtnClaimX2"));
    EXPECT_EQ(count<game::DialogRewandGold>(), 1u);
    // The grant's own watch button, bounced too: one video, one payment.
    h->runFor(0.5);
    doubleTap(under(dialog<game::DialogRewandGold>(), "Panel/btnX2"));
    watchVideo();
    EXPECT_DOUBLE_EQ(Progress::coin(), 200);
    EXPECT_EQ(day(), 2);
    h->runFor(2);
    EXPECT_EQ(count<game::DialogRewandGold>(), 0u);
    EXPECT_DOUBLE_EQ(Progress::coin(), 200);
}

TEST_F(EconomyTaps, ATapOnClaimWhileTheDoubledGrantZoomsInReachesNothingBeneathIt) {
    freshMenu();
    GameObject* daily = openDaily();
    const engine::Vec2 x2 = middleOf(under(daily, "Panel/BtnClaimX2"));
    const engine::Vec2 claim = middleOf(under(daily, "Panel/BtnClaim"));
    gametest::tapAt(*h, x2);
    h->runFrames(1);
    gametest::tapAt(*h, claim);
    EXPECT_DOUBLE_EQ(Progress::coin(), 0) << "the claim beneath the grant dialog was taken";
    EXPECT_EQ(day(), 1);
    EXPECT_EQ(count<game::DialogRewandGold>(), 1u);
    h->runFor(0.5);
    tap(under(dialog<game::DialogRewandGold>(), "Panel/btnX2"));
    watchVideo();
    EXPECT_DOUBLE_EQ(Progress::coin(), 200);
    EXPECT_EQ(day(), 2);
}

TEST_F(EconomyTaps, TheFarmSpeedUpOpensOneGrantAndItsVideoTakesTenMinutesOnce) {
    freshMenu([] { Progress::addSheep(1); });
    GameObject* farm = openFarm();
    ASSERT_NE(farm, nullptr);
    tap(under(farm, "Panel/Slots/Slot1/BtnAdd"));
    auto& slot = *under(farm, "Panel/Slots/Slot1")->getComponent<game::ItemSheepFarm>();
    const double before = slot.secondsLeft();
    doubleTap(under(farm, "Panel/Info/btnSheepFaster"));
    EXPECT_EQ(count<game::DialogRewandTime>(), 1u);
    h->runFor(0.5);  // opened: its watch button where the player sees it
    doubleTap(under(dialog<game::DialogRewandTime>(), "Panel/BtnWatch"));
    const double beforeVideo = slot.secondsLeft();
    watchVideo();
    EXPECT_NEAR(slot.secondsLeft(), beforeVideo - 600 - 3, 2) << "started at " << before;
    EXPECT_EQ(count<game::DialogRewandTime>(), 0u);
}

TEST_F(EconomyTaps, TheFarmsUnlockAddAndCollectEachTakeOrPayOnce) {
    freshMenu([] {
        Progress::addCoin(1500);
        Progress::addSheep(2);
    });
    GameObject* farm = openFarm();
    ASSERT_NE(farm, nullptr);
    // The bounce of the unlock lands on the add button that replaces the unlock button: it puts no sheep in.
    doubleTap(under(farm, "Panel/Slots/Slot2/BtnLock"));
    EXPECT_DOUBLE_EQ(Progress::coin(), 500);
    EXPECT_EQ(Progress::sheep(), 2);
    h->runFor(0.5);
    doubleTap(under(farm, "Panel/Slots/Slot1/BtnAdd"));
    EXPECT_EQ(Progress::sheep(), 1);
    // Half an hour and a minute later on the clock server: the slot is ready when the farm opens again.
    clock.move(31 * 60);
    game::MapManager::instance->onApplicationFocus(true);
    ASSERT_TRUE(gametest::runUntilAnswered(*h, [&] {
        return game::MapManager::instance->currentdate.secondsSince(
                   engine::DateTime::utcToLocal(clock.utc())) >= 0;
    }));
    h->runFor(1);
    GameObject* collect = under(farm, "Panel/Slots/Slot1/BtnCollect");
    ASSERT_TRUE(collect && collect->activeInHierarchy());
    doubleTap(collect);
    EXPECT_DOUBLE_EQ(Progress::coin(), 1000);
}

TEST_F(EconomyTaps, BuyingAWeaponTakesItsPriceOnce) {
    freshMenu([] { Progress::addCoin(1500); });
    tap(GameObject::find("UICanvas/btnShop"));
    h->runFor(1);
    doubleTap(GameObject::find("UICanvas/WeaponShop/Panel/Weapon1"));
    EXPECT_DOUBLE_EQ(Progress::coin(), 500);
    EXPECT_FALSE(Progress::loadBool(StoreKeys::weaponLocked(1), true));
}

}  // namespace
