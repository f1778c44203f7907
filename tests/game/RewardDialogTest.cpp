// The reward dialog on the real "Quillmoor/DialogX2": the sum it shows, one grant per dialog whatever
// the video events, the failure toast, and the grant without a hub.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "WorldTestUtil.h"
#include "game/meta/DialogRewandGold.h"

using engine::GameObject;
using game::DialogRewandGold;
using game::Progress;

namespace {

// Each test opens a dialog through open() and then drives it either through the ads fake, with a
// real press and a real video sequence, or through raise(), which sends the video events itself.
// The Ref turns false once its object is destroyed, so EXPECT_FALSE(dialog) is the check that the
// dialog has gone.
class RewardDialogTest : public gametest::EconomyFixture {
protected:
    engine::Ref<GameObject> dialog;
    void open(int type, int number, int multiplier) {
        dialog = game::DialogConfirm::showRewandX2(type, number, multiplier);
        // ASSERT_TRUE in a helper returns from the helper alone. The calling test runs on after a
        // failure here.
        ASSERT_TRUE(dialog);
        h.runFrames(1);
    }
    // Skips the ads layer, so a test can send events in orders that one video would not give. The
    // text carries the failure reason.
    static void raise(const char* event, const std::string& text = "") {
        game::EventManager::TriggerEvent(event, nullptr, text);
    }
};

TEST_F(RewardDialogTest, AWatchedCoinVideoGrantsTheTotalOnceAndTheDialogGoes) {
    listen("StartCoinCollectEffect");
    listen("RewandX2Success");
    listen("ZoneCoinUpdate");
    open(DialogRewandGold::TYPE_GOLD, 100, 2);
    EXPECT_EQ(textAt(dialog.get(), "Panel/Sum/Calculation"), "100 x 2 = ");
    EXPECT_EQ(textAt(dialog.get(), "Panel/Sum/Total"), "200");
    press(dialog.get(), "Panel/btnX2");
    EXPECT_EQ(textAt(dialog.get(), "Panel/btnX2/Label"), "Loading");
    ads->completeVideoLoad(true);
    h.runFrames(1);
    EXPECT_FALSE(shown(dialog.get(), "Panel/btnX2"));  // hidden while the video plays
    ads->finishVideo();
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(Progress::coin(), 200);
    // Each entry is the event name followed by what it carried. ZoneCoinUpdate is listened for too
    // but must not have come yet: it belongs to the dialog's closing, checked further down.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"StartCoinCollectEffect CoinTargetMainMenu 200", "RewandX2Success"}));
    EXPECT_EQ(gametest::played("tada"), 1);
    ads->closeVideo();
    h.runFrames(1);
    h.runFor(1.1);
    // Still open 1.1 s after the video closed and gone by 1.3 s, which brackets the closing delay.
    EXPECT_TRUE(dialog);
    h.runFor(0.2);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(heard.back(), "ZoneCoinUpdate");
    // Closing the video and the dialog must add nothing to the 200 granted earlier.
    EXPECT_DOUBLE_EQ(Progress::coin(), 200);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(RewardDialogTest, LaterVideoEventsNeverGrantAgain) {
    const std::vector<std::vector<const char*>> sequences = {
        {"RewandSuccess", "RewandFail"},     // watched, then closed
        {"RewandSuccess", "RewandSuccess"},  // two overlapping loads
    };
    for (const auto& events : sequences) {
        // Both passes share one store. Without this reset the second pass would end at 200 instead
        // of 100.
        Progress::saveDouble(game::Const::KEY_COIN, 0);
        open(DialogRewandGold::TYPE_GOLD, 50, 2);
        for (const char* e : events) raise(e);
        // Long enough for both the close after a success and the slower two-second close after a
        // failure, so a second grant from either path would show in the sum.
        h.runFor(2.5);
        EXPECT_DOUBLE_EQ(Progress::coin(), 100) << events[1];
        EXPECT_FALSE(dialog);
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(RewardDialogTest, AFailedVideoClosesTheDialogTwoSecondsLaterWithTheReasonAndNoGrant) {
    struct Case {
        std::string reason;
        std::vector<std::string> toasts;
    };
    for (const Case& c : {Case{"Fail to load ads", {"Fail to load ads"}}, Case{"", {}}}) {
        // A toast left by the case before would be counted by toasts() and fail the check at 1.9
        // s.
        for (auto* t : GameObject::findObjectsOfType<game::ToastControl>()) engine::destroy(&t->gameObject());
        open(DialogRewandGold::TYPE_SHEEP, 3, 2);
        raise("RewandFail", c.reason);
        h.runFor(1.9);
        // Nothing at 1.9 s and the case's toasts at 2.1 s: the reason waits for the two-second
        // delay instead of coming with the event.
        EXPECT_TRUE(toasts().empty());
        h.runFor(0.2);
        EXPECT_EQ(toasts(), c.toasts);
        h.runFor(0.6);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(Progress::sheep(), 0);
    }
}

TEST_F(RewardDialogTest, ASheepRewardShowsTheSheepAndGrantsTheDoubledCount) {
    listen("AddSheepTextAction");
    listen("ZoneSheepUIReload");
    open(DialogRewandGold::TYPE_SHEEP, 3, 2);
    // The picture itself must not show, although the sheep clone hangs below it as its child.
    EXPECT_FALSE(shown(dialog.get(), "Panel/Reward/Picture"));
    EXPECT_NE(child(dialog.get(), "Panel/Reward/Picture/RewardSheep(Clone)"), nullptr);
    raise("RewandSuccess");
    // 3 x 2 = 6, granted while the event is being handled, as no frame has run since.
    EXPECT_EQ(Progress::sheep(), 6);
    h.runFor(1.3);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"AddSheepTextAction SheepTargetZoneFarm 6", "ZoneSheepUIReload"}));
}

TEST(RewardDialogWithoutHub, GrantsAtOnce) {
    gametest::GameHarness h;
    // Nothing but an event manager and a canvas, so there is no hub to play a video through.
    h.loadScene("NoHub", [](engine::Scene&) {
        GameObject::create("EventManager").addComponent<game::EventManager>();
        GameObject::create("UICanvas").addComponent<engine::ui::Canvas>();
    });
    h.runFrames(1);
    engine::Ref<GameObject> dialog = game::DialogConfirm::showRewandX2(DialogRewandGold::TYPE_GOLD, 40, 2);
    h.runFrames(1);
    dialog->transform().find("Panel/btnX2")->gameObject().getComponent<engine::ui::Button>()->press();
    // Read straight after the press, so the 40 x 2 = 80 must be granted inside the press call.
    EXPECT_DOUBLE_EQ(Progress::coin(), 80);
    // With the button hidden, a second press cannot ask for the reward again before the dialog
    // closes.
    EXPECT_FALSE(dialog->transform().find("Panel/btnX2")->gameObject().activeSelf());
    h.runFor(1.3);
    EXPECT_FALSE(dialog);
}

}  // namespace
