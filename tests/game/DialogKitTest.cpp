// The dialog and toast kit, with the real templates: answers, the back key, freezing and resuming, and
// toasts' timing and text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameHarness.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/DialogConfirm.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/EventManager.h"
#include "game/core/RunState.h"
#include "game/core/ToastControl.h"
#include "game/level/MainScript.h"

using engine::GameObject;
using engine::Time;
using game::CommonLib_ToastandDialog;
using game::DialogConfirm;
using game::DialogConfirmControl;

namespace {

// Counts answers instead of flagging them, so that a dialog answering twice shows up as 2.
struct CountingListener : game::DialogConfirmListener {
    int ok = 0, no = 0;
    void onOk() override { ++ok; }
    void OnNo() override { ++no; }
};

class DialogKitTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    game::MainScript* ms = nullptr;

    void SetUp() override {
        // The canvas is needed because dialogs and toasts are placed under "UICanvas", and
        // MainScript because it is what the back key pauses. The frame run afterwards lets the new
        // components start.
        h.loadScene("E1", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            GameObject::create("UICanvas");
            ms = &GameObject::create("GameManager").addComponent<game::MainScript>();
        });
        h.runFrames(1);
    }
    // For dialogs from the templates only: the component is dereferenced without a check.
    static DialogConfirmControl& control(GameObject* go) { return *go->getComponent<DialogConfirmControl>(); }
};

TEST_F(DialogKitTest, TheBackKeyAnswersNoAndTheSceneDoesNotAlsoPause) {
    // The game has to be running, or the check that the back key did not pause it would prove
    // nothing.
    ms->StartGame();
    auto listener = std::make_shared<CountingListener>();
    engine::Ref<GameObject> dialog =
        DialogConfirm::show("Exit Game", "Do you want to exit game ?", false, listener);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->transform().parent()->gameObject().name(), "UICanvas");
    auto text = [&](const char* path) {
        return dialog->transform().find(path)->gameObject().getComponent<engine::ui::Text>()->text();
    };
    EXPECT_EQ(text("Panel/TitleBand/Title"), "Exit Game");
    EXPECT_EQ(text("Panel/Message"), "Do you want to exit game ?");
    EXPECT_FALSE(dialog->transform().find("Panel/BtnClose")->gameObject().activeSelf());
    int yes = 0, no = 0;
    // One answer reaches both the actions set here and the listener given to show(), so each
    // counts a single no.
    control(dialog.get()).setAction([&] { ++yes; }, [&] { ++no; });
    h.runFrames(1);
    EXPECT_TRUE(CommonLib_ToastandDialog::isShowingDialogConfirm);

    gametest::pressBack();
    h.runFrames(1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(listener->no, 1);
    EXPECT_EQ(yes + listener->ok, 0);
    EXPECT_FALSE(game::runState().isPaused);
    // The list keeps every clip in the order played, so a second hide would show up as a third
    // entry.
    EXPECT_EQ(control(dialog.get()).playedAnimations(),
              (std::vector<std::string>{"ShowPopup_Zoom", "HidePopup_AlphaHide"}));
    EXPECT_EQ(dialog->getComponent<engine::Animator>()->currentState(), "HidePopup_AlphaHide");

    // A second back key during the hide clip does not answer again.
    gametest::pressBack();
    h.runFrames(1);
    EXPECT_EQ(no, 1);
    h.runFor(0.5);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(CommonLib_ToastandDialog::isShowingDialogConfirm);

    // With the dialog gone the same key pauses the game, which proves that the open dialog was
    // what kept it from doing so before.
    gametest::pressBack();
    h.runFrames(1);
    EXPECT_TRUE(game::runState().isPaused);
}

TEST_F(DialogKitTest, APauseOnStartDialogFreezesAfterAFifthOfASecondAndAnAnswerResumesAtOnce) {
    engine::Ref<GameObject> dialog = DialogConfirm::show("", "Paused", true, nullptr);
    // Set after show() but before the first frame, in time for the dialog to act on it.
    control(dialog.get()).PauseOnStart = true;
    // 0.15 seconds is short of the 0.2 second delay and 0.25 is past it, so the two checks bracket
    // the freeze.
    h.runFor(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    h.runFor(0.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Speed returns within the call itself, before the hide clip has run; the 0.55 seconds after
    // it cover the clip and the removal.
    control(dialog.get()).onConfirmPostYes();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    h.runFor(0.55);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogKitTest, AnAnswerBeforeTheFreezeCancelsIt) {
    engine::Ref<GameObject> dialog = DialogConfirm::show("", "Quick", false, nullptr);
    control(dialog.get()).PauseOnStart = true;
    // The answer comes at 0.1 seconds, before the freeze at 0.2. The further second runs well past
    // that moment, so a freeze left pending would show as a time scale of 0.
    h.runFor(0.1);
    control(dialog.get()).onConfirmPostNo();
    h.runFor(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(dialog);
}

struct KeptCase {
    bool animation;
    double resumedAfter;  // real seconds after the answer
    // A kept dialog stays active after its hide clip, but is deactivated when it has no animation.
    bool visibleAfter;
};
class KeptDialog : public DialogKitTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptDialog, AFrozenDialogThatStaysGivesNormalSpeedBack) {
    engine::Ref<GameObject> dialog = DialogConfirm::show("", "Kept", false, nullptr);
    auto& c = control(dialog.get());
    c.PauseOnStart = true;
    // The dialog survives its answer, so giving the speed back cannot depend on its being
    // destroyed.
    c.destroyOnDimiss = false;
    c.activeAnimation = GetParam().animation;
    h.runFor(0.3);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    c.onConfirmPostYes();
    // For the animated case, 0.45 seconds after the answer time is still frozen and at 0.55 it
    // runs again. runFor counts real seconds, so it goes on at a time scale of 0. The still case
    // skips this and must have resumed already.
    if (GetParam().resumedAfter > 0) {
        h.runFor(GetParam().resumedAfter - 0.05);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        h.runFor(0.1);
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    h.runFor(1);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->activeSelf(), GetParam().visibleAfter);
}

INSTANTIATE_TEST_SUITE_P(Paths, KeptDialog,
                         ::testing::Values(KeptCase{true, 0.5, true}, KeptCase{false, 0, false}),
                         [](const auto& info) { return info.param.animation ? "Animated" : "Still"; });

TEST_F(DialogKitTest, AConfirmWithoutAnimationClosesAtOnceWithoutClips) {
    int yes = 0;
    engine::Ref<GameObject> dialog =
        DialogConfirm::showDialogConfirm("", "Sign in?", false, false, [&] { ++yes; });
    h.runFrames(1);
    EXPECT_TRUE(CommonLib_ToastandDialog::isShowingDialogConfirm);
    control(dialog.get()).onConfirmPostYes();
    // With no clip to wait for, the dialog is gone one frame after the answer.
    EXPECT_TRUE(control(dialog.get()).playedAnimations().empty());
    h.runFrames(1);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(CommonLib_ToastandDialog::isShowingDialogConfirm);
}

TEST_F(DialogKitTest, TheTemplatesButtonsAnswer) {
    int yes = 0;
    engine::Ref<GameObject> dialog =
        DialogConfirm::showDialogConfirm("", "Sign in?", true, true, [&] { ++yes; });
    h.runFrames(1);
    // Presses the template's own button instead of calling the handler, so the wiring between the
    // two is tested as well.
    dialog->transform().find("Panel/BtnOk")->gameObject().getComponent<engine::ui::Button>()->press();
    EXPECT_EQ(yes, 1);

    auto listener = std::make_shared<CountingListener>();
    // Opened while the first dialog may still be hiding; its close button must reach its own
    // listener.
    engine::Ref<GameObject> second = DialogConfirm::show("", "Leave?", true, listener);
    h.runFrames(1);
    second->transform().find("Panel/BtnClose")->gameObject().getComponent<engine::ui::Button>()->press();
    EXPECT_EQ(listener->no, 1);
}

TEST_F(DialogKitTest, AToastWithAnEmptyTextShowsNothingToShowThenHidesAndGoes) {
    engine::Ref<GameObject> toast = game::Toast::show("", 2);
    ASSERT_TRUE(toast);
    auto& label = *toast->transform().find("BG/Text")->gameObject().getComponent<engine::ui::Text>();
    h.runFrames(1);
    EXPECT_EQ(label.text(), "nothing to show");
    auto& t = *toast->getComponent<game::ToastControl>();
    // Just under the toast's 2 seconds only the show clip has played; 0.2 seconds later the hide
    // clip has started.
    h.runFor(1.9);
    EXPECT_EQ(t.playedAnimations(), (std::vector<std::string>{"ShowPopup_Zoom"}));
    h.runFor(0.2);
    EXPECT_EQ(t.playedAnimations(), (std::vector<std::string>{"ShowPopup_Zoom", "HidePopup_AlphaHide"}));
    h.runFor(1);
    EXPECT_FALSE(toast);
}

TEST_F(DialogKitTest, AToastTappedEarlyHidesOnce) {
    engine::Ref<GameObject> toast = game::Toast::show("Not enough coin!", 2);
    auto& label = *toast->transform().find("BG/Text")->gameObject().getComponent<engine::ui::Text>();
    h.runFrames(1);
    EXPECT_EQ(label.text(), "Not enough coin!");
    auto& t = *toast->getComponent<game::ToastControl>();
    h.runFor(0.5);
    // The second tap falls within the hide clip and must not start another one.
    t.onClose();
    t.onClose();
    // The toast is still there 0.9 seconds after the tap and gone at 1.1. That is 1.6 seconds
    // after it appeared, before its own 2 seconds are up, so the tap is what closed it.
    h.runFor(0.9);
    ASSERT_TRUE(toast);
    EXPECT_EQ(t.playedAnimations(), (std::vector<std::string>{"ShowPopup_Zoom", "HidePopup_AlphaHide"}));
    h.runFor(0.2);
    EXPECT_FALSE(toast);
}

TEST_F(DialogKitTest, WithoutACanvasNothingIsShown) {
    h.loadScene("Bare", [](engine::Scene&) {});
    // Clears what loading has logged, so the count of 2 below means one message from the toast and
    // one from the dialog.
    engine::Log::clear();
    EXPECT_EQ(game::Toast::show("hello", 2), nullptr);
    EXPECT_EQ(DialogConfirm::show("", "", false, nullptr), nullptr);
    EXPECT_EQ(engine::Log::count("no \"UICanvas\""), 2);
}

TEST_F(DialogKitTest, TheLaterDialogTemplatesLoad) {
    // Only checks that the templates can be created; no frame runs, so their behaviour is not
    // tested here.
    EXPECT_NE(DialogConfirm::showRewandTime(), nullptr);
    EXPECT_NE(DialogConfirm::showRewandX2(0, 100, 2), nullptr);
}

}  // namespace
