// The daily reward on the real "Quillmoor/DialogDailyRewand", with the hub's internet clock set by the
// test: plain and doubled claims, the waiting time between claims, the last day, and the menu button that
// opens the dialog by itself when a claim is due.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "game/core/StoreKeys.h"
#include "game/meta/ButtonDailyRewand.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/ItemDailiRewand.h"

using engine::GameObject;
using game::DialogDailyRewand;
using game::Progress;
using game::StoreKeys;

namespace {

// Each test starts with the clock at noon and no claim saved, so day 1 is due. A test then opens
// the dialog, presses its buttons and compares three things a claim changes: the coins, the stored
// day and the stored time of the next claim.
class DailyRewardTest : public gametest::EconomyFixture {
protected:
    // Turns false once the dialog is destroyed, which is how the tests see it close; a raw pointer
    // could not tell them.
    engine::Ref<GameObject> daily;

    void SetUp() override {
        // The base fixture comes first: it sets up the hub and server that the clock call and the
        // tests rely on.
        EconomyFixture::SetUp();
        clockLoaded(noon());
    }
    // Runs one frame after Show so that texts and buttons are settled before a test reads them. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void open() {
        daily = game::DialogConfirm::create(DialogDailyRewand::kTemplate);
        ASSERT_TRUE(daily);
        daily->getComponent<DialogDailyRewand>()->Show();
        h.runFrames(1);
    }
    // Days count from 1, as in the template's object names. The dialog must be open, since the
    // child is looked up under `daily` and dereferenced at once.
    game::ItemDailiRewand& item(int day) {
        return *child(daily.get(), "Panel/Days/Day" + std::to_string(day))
                    ->getComponent<game::ItemDailiRewand>();
    }
    // The day to be claimed next, not the last one claimed: 1 for a new player, 2 after the first
    // claim, 15 once day 14 is taken.
    static int storedDay() { return Progress::loadInt(StoreKeys::REWAND_DAY, 1); }
    // "none" is the fallback for a missing key, so a test can tell that nothing was ever saved.
    static std::string nextClaimTime() { return Progress::loadText(StoreKeys::TIME_DAILY_REWAND, "none"); }
    // The clock server's date becomes `utc` and the hub fetches it (as on regaining focus).
    void serverSays(engine::DateTime utc) {
        clockServer.set(utc);
        hub->onApplicationFocus(true);
        // The server speaks UTC while the hub keeps local time, so the date is converted before
        // the two are compared; otherwise the wait would time out wherever local time differs from
        // UTC.
        const engine::DateTime local = engine::DateTime::utcToLocal(utc);
        ASSERT_TRUE(gametest::runUntilAnswered(h, [&] { return hub->currentdate.secondsSince(local) == 0; }))
            << "the clock server's date did not arrive";
    }
};

TEST_F(DailyRewardTest, AFreshPlayerClaimsDayOneAndTheDialogCloses) {
    listen("StartCoinCollectEffect");
    listen("ZoneCoinUpdate");
    open();
    EXPECT_EQ(textAt(daily.get(), "Panel/Days/Day1/DayText"), "Day 1");
    EXPECT_EQ(textAt(daily.get(), "Panel/Days/Day1/Value"), "100");
    EXPECT_TRUE(shown(daily.get(), "Panel/BtnClaim"));
    EXPECT_FALSE(shown(daily.get(), "Panel/Wait"));
    press(daily.get(), "Panel/BtnClaim");
    EXPECT_DOUBLE_EQ(Progress::coin(), 100);
    EXPECT_EQ(storedDay(), 2);
    EXPECT_EQ(nextClaimTime(), noon().addHours(24).toText());
    EXPECT_TRUE(shown(daily.get(), "Panel/Days/Day1/Claimed"));
    // The coins are already saved here, but only the collect effect has been announced; the
    // counter's update follows later.
    EXPECT_EQ(heard, std::vector<std::string>{"StartCoinCollectEffect CoinTargetMainMenu 100"});
    // The dialog is still up at 1.3 seconds and gone by 1.5, which is why other tests run 1.5
    // seconds before opening a new one.
    h.runFor(1.3);
    EXPECT_TRUE(daily);
    EXPECT_EQ(heard.back(), "ZoneCoinUpdate");
    h.runFor(0.2);
    EXPECT_FALSE(daily);
}

TEST_F(DailyRewardTest, TheNextDayWaitsUntilTheClockReachesItsTimeAndSaysHowLongRemains) {
    open();
    press(daily.get(), "Panel/BtnClaim");
    h.runFor(1.5);
    // One hour of the 24 has passed, which leaves the 23:00:00 expected below.
    clockMoves(3600);
    open();
    EXPECT_FALSE(shown(daily.get(), "Panel/BtnClaim"));
    EXPECT_FALSE(shown(daily.get(), "Panel/BtnClaimX2"));
    EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "Next reward in 23:00:00");
    // Calling the handlers directly gets past the hidden buttons: the claim itself must refuse.
    // Each call adds a toast, hence two, and neither day nor coins move.
    daily->getComponent<DialogDailyRewand>()->OnRewandClick();
    daily->getComponent<DialogDailyRewand>()->OnRewandX2Click();
    EXPECT_EQ(storedDay(), 2);
    EXPECT_DOUBLE_EQ(Progress::coin(), 100);
    EXPECT_EQ(toasts().size(), 2u);
    EXPECT_EQ(GameObject::find("DialogX2(Clone)"), nullptr);

    // 3600 + 82799 = 86399 seconds since the claim, one short of a day. The 1.1 seconds of frames
    // only let the text refresh; they do not shorten the wait.
    clockMoves(23 * 3600 - 1);
    h.runFor(1.1);
    EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "Next reward in 00:00:01");
    clockMoves(1);
    h.runFor(1.1);
    EXPECT_TRUE(shown(daily.get(), "Panel/BtnClaim"));
    press(daily.get(), "Panel/BtnClaim");
    EXPECT_EQ(storedDay(), 3);
    // 100 for day 1 plus 150 for day 2.
    EXPECT_DOUBLE_EQ(Progress::coin(), 250);
}

TEST_F(DailyRewardTest, NothingIsClaimedBeforeTheInternetClockHasLoaded) {
    reloadWithoutClock();
    open();
    EXPECT_FALSE(shown(daily.get(), "Panel/BtnClaim"));
    EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "Connecting to the clock...");
    item(1).onClick();
    EXPECT_EQ(storedDay(), 1);
    EXPECT_EQ(nextClaimTime(), "none");
    // The dialog stays open while the clock arrives, so it has to notice by itself and swap the
    // waiting text for the button.
    fetchClock(noon());
    h.runFor(1.1);
    EXPECT_TRUE(shown(daily.get(), "Panel/BtnClaim"));
}

TEST_F(DailyRewardTest, TheLastDayStoresNoNextTimeButADoubledClaimAfterItStillDoes) {
    Progress::saveInt(StoreKeys::REWAND_DAY, 14);
    // An hour in the past makes day 14 due. The same text is expected after the claim, which shows
    // that the last day leaves the saved time alone.
    Progress::saveText(StoreKeys::TIME_DAILY_REWAND, noon().addHours(-1).toText());
    open();
    press(daily.get(), "Panel/BtnClaim");
    EXPECT_EQ(storedDay(), 15);
    EXPECT_EQ(nextClaimTime(), noon().addHours(-1).toText());
    EXPECT_DOUBLE_EQ(Progress::coin(), 1000);
    h.runFor(1.5);

    open();
    EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "All rewards claimed!");
    EXPECT_TRUE(shown(daily.get(), "Panel/Days/Day14/Claimed"));
    // The event is raised directly because no button offers a claim any more. This path does not
    // stop at the last day: it moves 15 to 16 and saves a time.
    game::EventManager::TriggerEvent("RewandX2Success");
    EXPECT_EQ(storedDay(), 16);
    EXPECT_EQ(nextClaimTime(), noon().addHours(24).toText());
}

// The thirteenth claim is not the last: day 14 is next, a day later on the clock.
TEST_F(DailyRewardTest, TheDayBeforeTheLastStoresTheLastDaysTime) {
    Progress::saveInt(StoreKeys::REWAND_DAY, 13);
    open();
    press(daily.get(), "Panel/BtnClaim");
    EXPECT_EQ(storedDay(), 14);
    EXPECT_EQ(nextClaimTime(), noon().addHours(24).toText());
    h.runFor(1.5);
    open();
    EXPECT_FALSE(shown(daily.get(), "Panel/BtnClaim"));
    EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "Next reward in 24:00:00");
}

// The internet clock as a real server dates it: a claim on a date far ahead, or a clock that goes back
// after a claim, leaves a wait of a day from the clock's time at most, saved, and the next claim comes
// after that day, once.
TEST_F(DailyRewardTest, AServerDateFarAheadOrBackNeverMakesTheNextClaimWaitMoreThanADay) {
    struct Case {
        const char* what;
        engine::DateTime claimedAt, later;  // UTC dates of the server at the claim and afterwards
    };
    const engine::DateTime utcNoon = *engine::DateTime::fromParts(2026, 3, 1, 12, 0, 0);
    // Uncapped, the first case would wait from March 2026 until 2 January 2099, and the second
    // from 1 February 08:30 until 2 March 12:00, over 29 days. Both must shrink to 24 hours.
    for (const Case& c :
         {Case{"claimed on a server dated 2099", *engine::DateTime::fromParts(2099, 1, 1), utcNoon},
          Case{"the server's date goes a month back", utcNoon,
               *engine::DateTime::fromParts(2026, 2, 1, 8, 30, 0)}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so day, time and coins are reset here. The text "null"
        // counts as no waiting time, and the claim below goes through.
        Progress::saveInt(StoreKeys::REWAND_DAY, 1);
        Progress::saveText(StoreKeys::TIME_DAILY_REWAND, "null");
        Progress::saveDouble(game::Const::KEY_COIN, 0);
        serverSays(c.claimedAt);
        open();
        press(daily.get(), "Panel/BtnClaim");
        ASSERT_EQ(storedDay(), 2);
        h.runFor(1.5);

        serverSays(c.later);
        const engine::DateTime now = engine::DateTime::utcToLocal(c.later);
        open();
        EXPECT_EQ(DialogDailyRewand::secondsUntilClaim(), 24 * 3600);
        EXPECT_EQ(nextClaimTime(), now.addHours(24).toText());
        EXPECT_EQ(textAt(daily.get(), "Panel/Wait"), "Next reward in 24:00:00");
        daily->getComponent<DialogDailyRewand>()->OnRewandClick();
        EXPECT_EQ(storedDay(), 2) << "paid twice";
        EXPECT_DOUBLE_EQ(Progress::coin(), 100);

        // Exactly 24 hours later, with zero seconds left, the claim is already due.
        clockLoaded(now.addHours(24));
        h.runFor(1.1);
        press(daily.get(), "Panel/BtnClaim");
        EXPECT_EQ(storedDay(), 3);
        EXPECT_DOUBLE_EQ(Progress::coin(), 100 + 150);
        h.runFor(1.5);
    }
}

TEST_F(DailyRewardTest, ADoubledClaimGrantsTwiceTheDayThroughTheRewardDialogAndMovesOneDay) {
    Progress::saveInt(StoreKeys::REWAND_DAY, 2);  // 150 coins
    open();
    press(daily.get(), "Panel/BtnClaimX2");
    engine::Ref<GameObject> x2 = GameObject::find("DialogX2(Clone)");
    ASSERT_TRUE(x2);
    h.runFrames(1);
    EXPECT_EQ(textAt(x2.get(), "Panel/Sum/Total"), "300");
    press(x2.get(), "Panel/btnX2");
    // The video is loaded, watched to its end and then closed, with a frame between the steps so
    // the game can react to each one.
    ads->completeVideoLoad(true);
    h.runFrames(1);
    ads->finishVideo();
    h.runFrames(1);
    ads->closeVideo();
    h.runFor(1.5);
    // 300 and not 450: the doubled sum replaces the plain 150 instead of being added to it. The
    // day likewise moves from 2 to 3, not to 4.
    EXPECT_DOUBLE_EQ(Progress::coin(), 300);
    EXPECT_EQ(storedDay(), 3);
    EXPECT_EQ(nextClaimTime(), noon().addHours(24).toText());
    EXPECT_FALSE(daily);
    EXPECT_FALSE(x2);
}

TEST_F(DailyRewardTest, ADayWithCoinsAndSheepShowsTheSheepAndGrantsBoth) {
    // Not open(), which would run a frame before the sheep are set; the item has to know them when
    // it first fills in its text.
    daily = game::DialogConfirm::create(DialogDailyRewand::kTemplate);
    item(1).sheep = 2;
    h.runFrames(1);
    EXPECT_EQ(textAt(daily.get(), "Panel/Days/Day1/Value"), "+2");
    press(daily.get(), "Panel/BtnClaim");
    EXPECT_DOUBLE_EQ(Progress::coin(), 100);
    EXPECT_EQ(Progress::sheep(), 2);
    EXPECT_EQ(storedDay(), 2);
}

TEST_F(DailyRewardTest, TheMenuButtonOpensTheDialogByItselfOncePerLaunchWhenAClaimIsDue) {
    auto& go = GameObject::create("BtnDaily", &GameObject::find("UICanvas")->transform());
    auto& button = go.addComponent<game::ButtonDailyRewand>();
    // The clock was loaded in SetUp, before the button existed, so nothing opens yet: the button
    // acts on the next load.
    h.runFrames(1);
    auto dialogs = [] { return GameObject::findObjectsOfType<DialogDailyRewand>().size(); };
    EXPECT_EQ(dialogs(), 0u);
    clockMoves(1);  // the clock loads with day 1 due
    EXPECT_EQ(dialogs(), 1u);
    ASSERT_TRUE(button.dialog);
    // The frame after this lets the destruction take effect, so the count below starts from zero
    // dialogs.
    engine::destroy(&button.dialog->gameObject());
    h.runFrames(1);
    clockMoves(1);  // a later fetch, or the menu loaded again: not a second time
    EXPECT_EQ(dialogs(), 0u);
    // The player opens it: a new one from the template.
    button.onClick();
    EXPECT_EQ(dialogs(), 1u);
}

}  // namespace
