// The sheep farm on the real farm dialog, with the hub's internet clock set by the test: production
// times, the countdown, collecting, unlocking, the rewarded speed-up and a clock that has not loaded.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "WorldTestUtil.h"
#include "game/core/Const.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogFarm.h"
#include "game/meta/ItemSheepFarm.h"

using engine::GameObject;
using game::ItemSheepFarm;
using game::Progress;
using game::StoreKeys;

namespace {

// Drives sheep production through the dialog and the store together: each slot keeps a finish time
// as text and a busy flag, so the tests write or read those keys, run frames, and compare them
// with the labels and buttons on screen. FarmTest starts with the hub's clock loaded at noon, and
// its helpers that look into the dialog need openFarm to have run first. FarmSpeedUpTest builds on
// it with the rewarded video that shortens production. Time left is measured against the hub's
// clock, so a test moves it by running frames or by setting the clock ahead.
TEST(FarmCountdown, ReadsHoursAndMinutesFromAnHourUpElseMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The format changes at exactly 3600 seconds: 3599 still reads "59m 59s", while 3600 reads "1h
    // 0m" and drops the seconds. 90000 seconds are 25 hours, and with the whole day left out only
    // the one hour remains.
    for (Case c : {Case{1799, "29m 59s"},
                   {5399, "1h 29m"},
                   {3600, "1h 0m"},
                   {3599, "59m 59s"},
                   {7500, "2h 5m"},
                   {90000, "1h 0m"} /* whole days are not shown */,
                   {0, "0m 0s"}})
        EXPECT_EQ(ItemSheepFarm::countdownText(c.seconds), c.text) << c.seconds;
}

// Opening the dialog is left to each test, not done in SetUp, so that locks, sheep and finish
// times can be put into the store before the farm is built from them.
class FarmTest : public gametest::EconomyFixture {
protected:
    GameObject* farm = nullptr;

    void SetUp() override {
        EconomyFixture::SetUp();
        clockLoaded(noon());
    }
    void openFarm() {
        // The farm is kept in the fixture because the slot helpers search below it; a test that
        // destroys it has to call openFarm again before using them.
        farm = game::DialogConfirm::create("Quillmoor/DialogFarm");
        ASSERT_NE(farm, nullptr);
        h.runFrames(1);
    }
    // Both the slot object and its component are dereferenced unchecked, so the id must be that of
    // a slot the open dialog has.
    ItemSheepFarm& slot(int id) {
        return *child(farm, "Panel/Slots/Slot" + std::to_string(id))->getComponent<ItemSheepFarm>();
    }
    std::string slotPath(int id, const std::string& rest) {
        return "Panel/Slots/Slot" + std::to_string(id) + "/" + rest;
    }
    std::string countdown(int id) { return textAt(farm, slotPath(id, "BtnTime/Time")); }
    // The stored flag means locked, so false is what opens the slot.
    static void unlockInStore(int id) { Progress::saveBool(StoreKeys::slotLocked(id), false); }
    // A sheep already producing in slot `id`, finishing `secondsLeft` from the hub's clock.
    void producing(int id, int secondsLeft) {
        // A negative secondsLeft stores a finish time already past, which is how a test gets a
        // slot ready to collect. The busy flag is set even then, leaving it to the farm to notice
        // that the time is up.
        Progress::saveText(StoreKeys::sheepTimeTarget(id), hub->currentdate.addSeconds(secondsLeft).toText());
        Progress::saveBool(StoreKeys::sheepFarmProgress(id), true);
    }
    // Runs frames until the slot's countdown has stepped once more.
    std::string nextStep(int id) {
        // Waiting for the value to change, not for a fixed number of frames, makes the returned
        // text the one after the step: a slot with 1800 seconds left yields "29m 59s", not "30m
        // 0s".
        const double before = slot(id).secondsLeft();
        h.runUntil([&] { return slot(id).secondsLeft() != before; }, 2);
        return countdown(id);
    }
};

TEST_F(FarmTest, ProductionTimeCountsOtherBusySlotsAmongIdsZeroToFifteen) {
    struct Case {
        std::vector<int> busy, doneOrEmpty;
        int seconds;
    };
    // Each row gives the seconds for the next sheep: 1800 for itself plus 1800 for every counted
    // busy slot, so slots 3 and 4 make 1800 * 3 = 5400.
    const Case cases[] = {
        {{}, {}, 1800},   {{0}, {}, 3600},      {{3, 4}, {}, 5400},
        {{15}, {}, 3600}, {{16, 20}, {}, 1800},  // ids from 16 up are never counted
        {{}, {2}, 1800},                         // a finished time left uncollected but seen as done
    };
    for (const Case& c : cases) {
        // The store carries over from row to row, so every slot is emptied first. The loop runs to
        // 23 to take in ids 16 and 20 as well, which one of the rows fills.
        for (int i = 0; i < 24; ++i) {
            Progress::saveText(StoreKeys::sheepTimeTarget(i), "null");
            Progress::saveBool(StoreKeys::sheepFarmProgress(i), false);
        }
        for (int id : c.busy) producing(id, 600);
        // The finish time equals the clock, leaving zero seconds, and the busy flag stays false
        // from the reset above; such a slot adds nothing to the next sheep's time.
        for (int id : c.doneOrEmpty) Progress::saveText(StoreKeys::sheepTimeTarget(id), noon().toText());
        EXPECT_EQ(ItemSheepFarm::calculatorTime(), c.seconds) << c.busy.size();
    }
}

TEST_F(FarmTest, ASheepCountsDownHalfAnHourThenTheSlotShowsCollectOnTheNextFrame) {
    Progress::addSheep(1);
    listen("ZoneSheepUIReload");
    openFarm();
    EXPECT_EQ(textAt(farm, "Panel/Info/SheepTotal"), "1");
    EXPECT_FALSE(shown(farm, slotPath(1, "BtnTime")));

    press(farm, slotPath(1, "BtnAdd"));
    EXPECT_EQ(Progress::sheep(), 0);
    EXPECT_TRUE(Progress::loadBool(StoreKeys::sheepFarmProgress(1)));
    // No other slot is busy, so the plain 1800 seconds apply. The finish time is stored as an
    // absolute moment, counted from the hub's noon.
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(1), "null"), noon().addSeconds(1800).toText());
    EXPECT_EQ(heard, std::vector<std::string>{"ZoneSheepUIReload"});
    EXPECT_EQ(nextStep(1), "29m 59s");
    EXPECT_TRUE(shown(farm, slotPath(1, "BtnTime")));
    EXPECT_TRUE(slot(1).hasSheepPicture());
    h.runFrames(1);
    EXPECT_EQ(textAt(farm, "Panel/Info/SheepTotal"), "0");

    // A second tap on the busy slot takes nothing.
    Progress::addSheep(1);
    press(farm, slotPath(1, "BtnAdd"));
    EXPECT_EQ(Progress::sheep(), 1);

    // The clock comes back from a fetch 1801 s on: the time has run out.
    clockMoves(1801);
    EXPECT_LT(slot(1).secondsLeft(), 0);
    // The time left follows the clock at once, but the buttons are switched only when a frame
    // runs; between the two the slot is out of time and not yet collectable.
    EXPECT_FALSE(shown(farm, slotPath(1, "BtnCollect")));
    h.runFrames(1);
    EXPECT_TRUE(shown(farm, slotPath(1, "BtnCollect")));
    EXPECT_FALSE(shown(farm, slotPath(1, "BtnTime")));
    // The fallback is true, so the check passes only if false was really written and not because
    // the key is absent.
    EXPECT_FALSE(Progress::loadBool(StoreKeys::sheepFarmProgress(1), true));
    EXPECT_EQ(ItemSheepFarm::calculatorTime(), 1800);  // the ready slot no longer slows the next sheep
}

TEST_F(FarmTest, WithTwoBusySlotsTheCountdownReadsHoursUntilExactlyAnHourLeft) {
    for (int id : {1, 2, 3}) unlockInStore(id);
    // These two only have to be busy at the moment the sheep goes in: they make slot 1 take 1800 *
    // 3 = 5400 seconds. Its finish time is then fixed, whatever becomes of them.
    producing(2, 1000);
    producing(3, 2000);
    Progress::addSheep(1);
    openFarm();
    press(farm, slotPath(1, "BtnAdd"));
    EXPECT_EQ(slot(1).secondsLeft(), 5400);
    EXPECT_EQ(nextStep(1), "1h 29m");
    // The move is counted from noon, not from the second already ticked away, hence 5400 - 1799 =
    // 3601. The next step lands on exactly 3600, the last value shown in hours, and the one after
    // it on 3599.
    clockMoves(1799);  // 3601 s left
    EXPECT_EQ(nextStep(1), "1h 0m");
    EXPECT_EQ(nextStep(1), "59m 59s");
}

TEST_F(FarmTest, CollectingPaysExactlyFiveHundredWhateverTheTimeAndFliesItToTheCoinCounter) {
    for (int id : {1, 2}) unlockInStore(id);
    // One slot is 5 seconds overdue and the other more than five hours; both must pay the same
    // 500.
    producing(1, -5);
    producing(2, -20000);
    Progress::addCoin(7);
    listen("StartCoinCollectEffect");
    listen("ZoneCoinUpdate");
    openFarm();
    h.runFrames(1);
    ASSERT_TRUE(shown(farm, slotPath(1, "BtnCollect")));
    press(farm, slotPath(1, "BtnCollect"));
    // The coins are in the balance as soon as the button is pressed, 7 + 500, before the flying
    // effect has ended.
    EXPECT_DOUBLE_EQ(Progress::coin(), 507);
    // "null" is the stored text of an empty slot; the different fallback "?" shows that it was
    // written.
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(1), "?"), "null");
    EXPECT_FALSE(shown(farm, slotPath(1, "BtnCollect")));
    EXPECT_EQ(heard, std::vector<std::string>{"StartCoinCollectEffect CoinTargetMainMenu 500"});
    // The counter's update event must come after the effect has had its time: not yet at 0.55
    // seconds, but by 0.65.
    h.runFor(0.55);
    EXPECT_EQ(heard.size(), 1u);
    h.runFor(0.1);
    EXPECT_EQ(heard.back(), "ZoneCoinUpdate");
    h.runFrames(1);
    EXPECT_FALSE(slot(1).hasSheepPicture());
    press(farm, slotPath(2, "BtnCollect"));
    EXPECT_DOUBLE_EQ(Progress::coin(), 1007);
}

TEST_F(FarmTest, UnlockingTakesExactlyThePriceOrToastsWithoutChangingAnything) {
    struct Case {
        int coins;
        bool unlocks;
    };
    const int price = 1000;  // slot 2 in the shipped farm
    // The two balances sit on either side of the limit: 1000 pays and leaves 0, while 999 is one
    // coin short and must stay untouched.
    for (Case c : {Case{price, true}, Case{price - 1, false}}) {
        Progress::saveDouble(game::Const::KEY_COIN, c.coins);
        // The first round unlocks the slot, so it is locked again here for the second.
        Progress::saveBool(StoreKeys::slotLocked(2), true);
        heard.clear();
        listen("ShowSubCoinTextAction");
        openFarm();
        // The balances above are built on this price, so a changed price in the shipped dialog
        // stops the test here instead of failing the later checks confusingly.
        ASSERT_EQ(slot(2).unlockPrice, price);
        EXPECT_EQ(textAt(farm, slotPath(2, "CoinPanel/Price")), "1000");
        EXPECT_FALSE(shown(farm, "Panel/Slots/Slot3"));
        press(farm, slotPath(2, "BtnLock"));
        h.runFrames(1);
        EXPECT_EQ(Progress::loadBool(StoreKeys::slotLocked(2), true), !c.unlocks) << c.coins;
        EXPECT_DOUBLE_EQ(Progress::coin(), c.unlocks ? 0 : c.coins);
        EXPECT_EQ(shown(farm, slotPath(2, "BtnAdd")), c.unlocks);
        EXPECT_EQ(shown(farm, slotPath(2, "BtnLock")), !c.unlocks);
        EXPECT_EQ(shown(farm, "Panel/Slots/Slot3"), c.unlocks);  // the next slot grows into view
        EXPECT_EQ(toasts(),
                  c.unlocks ? std::vector<std::string>{} : std::vector<std::string>{"Not enough coins!"});
        EXPECT_EQ(heard.size(), c.unlocks ? 1u : 0u);
        engine::destroy(farm);
        for (auto* t : GameObject::findObjectsOfType<game::ToastControl>()) engine::destroy(&t->gameObject());
        h.runFrames(1);
    }
}

// The speed-up dialog's watch button, and the fake network playing the video to the end and closing it.
class FarmSpeedUpTest : public FarmTest {
protected:
    GameObject* openSpeedUp() {
        press(farm, "Panel/Info/btnSheepFaster");
        GameObject* dialog = GameObject::find("DialogTime(Clone)");
        // A fatal ASSERT_NE cannot be used here, as it returns without a value and this method
        // returns the dialog.
        EXPECT_NE(dialog, nullptr);
        h.runFrames(1);
        return dialog;
    }
    // The order is that of a real video: press, load, play to the end, close, with a frame after
    // each network answer so that the game can react before the next one.
    void watchToTheEnd(GameObject* dialog) {
        press(dialog, "Panel/BtnWatch");
        EXPECT_EQ(textAt(dialog, "Panel/BtnWatch/Label"), "Loading");
        ads->completeVideoLoad(true);
        h.runFrames(1);
        ads->finishVideo();
        h.runFrames(1);
        ads->closeVideo();
        h.runFrames(1);
    }
};

TEST_F(FarmSpeedUpTest, AWatchedVideoTakesTenMinutesOffEveryBusySlotOnce) {
    for (int id : {1, 2}) unlockInStore(id);
    // Ten minutes off puts slot 1 five minutes past its end, making it collectable, and leaves
    // slot 2 with 15 of its 25 minutes.
    producing(1, 5 * 60);
    producing(2, 25 * 60);
    openFarm();
    // The dialog closes itself later in the test, and a Ref can then be asked whether its object
    // still exists, which a raw pointer cannot.
    engine::Ref<GameObject> dialog = openSpeedUp();
    EXPECT_EQ(textAt(dialog.get(), "Panel/Message"), "-10m for all sheep");
    watchToTheEnd(dialog.get());  // rewarded, then closed: one grant
    EXPECT_EQ(game::Const::TIME_SHEEP_FASTER_COUNT, 1);
    EXPECT_EQ(gametest::played("tada"), 1);
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(2), ""), noon().addSeconds(15 * 60).toText());
    h.runFrames(1);
    EXPECT_TRUE(shown(farm, slotPath(1, "BtnCollect")));
    EXPECT_EQ(nextStep(2), "14m 59s");
    h.runFor(2.6);
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(toasts().empty());
}

// A speed-up of an empty farm would speed nothing up: the offer shows once a slot holds a sheep.
TEST_F(FarmSpeedUpTest, AnEmptyFarmOffersNoSpeedUpUntilASheepIsIn) {
    unlockInStore(1);
    openFarm();
    EXPECT_FALSE(shown(farm, "Panel/Info/btnSheepFaster"));
    // The sheep is put in behind the open dialog's back, so the button has to appear without the
    // farm being reopened.
    producing(1, 25 * 60);
    h.runFor(0.3);
    EXPECT_TRUE(shown(farm, "Panel/Info/btnSheepFaster"));
}

TEST_F(FarmSpeedUpTest, TheThirdSpeedUpHidesTheButtonForTheRestOfTheLaunch) {
    unlockInStore(1);
    // Three speed-ups take 30 of the 60 minutes, so the slot is still busy at the end and the
    // button can be hidden only by the count, not because the farm is empty.
    producing(1, 60 * 60);
    openFarm();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown(farm, "Panel/Info/btnSheepFaster")) << i;
        watchToTheEnd(openSpeedUp());
        // Gives the dialog time to close, since openSpeedUp finds it by name and must not pick up
        // the previous one.
        h.runFor(2.6);
    }
    EXPECT_FALSE(shown(farm, "Panel/Info/btnSheepFaster"));
    engine::destroy(farm);
    openFarm();
    EXPECT_FALSE(shown(farm, "Panel/Info/btnSheepFaster"));
    // A new launch starts counting again.
    game::Const::resetProcessState();
    engine::destroy(farm);
    openFarm();
    EXPECT_TRUE(shown(farm, "Panel/Info/btnSheepFaster"));
}

TEST_F(FarmSpeedUpTest, AVideoThatFailsToLoadToastsAndChangesNoSlot) {
    unlockInStore(1);
    producing(1, 600);
    openFarm();
    engine::Ref<GameObject> dialog = openSpeedUp();
    press(dialog.get(), "Panel/BtnWatch");
    ads->completeVideoLoad(false);
    h.runFrames(1);
    // The failure toast is held back for about two seconds: none at 1.9, one at 2.1, and the
    // dialog itself is gone by 2.7.
    h.runFor(1.9);
    EXPECT_TRUE(toasts().empty());
    h.runFor(0.2);
    EXPECT_EQ(toasts(), std::vector<std::string>{game::RewandAd::kFailText});
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(1), ""), noon().addSeconds(600).toText());
    // A failed video uses up none of the three speed-ups.
    EXPECT_EQ(game::Const::TIME_SHEEP_FASTER_COUNT, 0);
    h.runFor(0.6);
    EXPECT_FALSE(dialog);
}

TEST_F(FarmTest, WithoutTheInternetClockASheepIsRefusedAndTheFarmShowsItIsWaiting) {
    reloadWithoutClock();
    Progress::addSheep(2);
    // A sheep put in before, three hours from its end: no time is shown for it against a clock in year 1.
    Progress::saveBool(StoreKeys::slotLocked(2), false);
    Progress::saveBool(StoreKeys::sheepFarmProgress(2), true);
    Progress::saveText(StoreKeys::sheepTimeTarget(2), noon().addHours(3).toText());
    openFarm();
    h.runFor(1.1);
    EXPECT_TRUE(shown(farm, "Panel/LoadingPanel")) << "the farm opened after the clock failed";
    EXPECT_EQ(countdown(2), "Waiting for the clock");
    press(farm, slotPath(1, "BtnAdd"));
    EXPECT_EQ(Progress::sheep(), 2);
    // The refusal must come before anything is written: no sheep is taken and no finish time is
    // stored.
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(1), "null"), "null");
    EXPECT_EQ(toasts(), std::vector<std::string>{ItemSheepFarm::kNoClockText});

    // Another failed fetch must not be mistaken for the clock's arrival, so the panel stays.
    game::EventManager::TriggerEvent("UpdateTime", &hub->gameObject(), std::string("noload"));
    EXPECT_TRUE(shown(farm, "Panel/LoadingPanel"));
    fetchClock(noon());
    EXPECT_FALSE(shown(farm, "Panel/LoadingPanel"));
    h.runFrames(1);
    // The clock has already ticked past noon, so the three hours are no longer full and the
    // minutes read 59.
    EXPECT_EQ(countdown(2), "2h 59m");
    press(farm, slotPath(1, "BtnAdd"));
    EXPECT_EQ(Progress::sheep(), 1);
    EXPECT_EQ(slot(1).secondsLeft(), 3600) << "slot 2 still producing doubles the time";
}

}  // namespace
