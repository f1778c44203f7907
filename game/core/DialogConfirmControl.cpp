/*
 * Runs a showing of a confirm dialog from its show clip to its answer. start() raises the shared
 * showing flag, plays the show clip and may schedule a freeze. Both button handlers lead to
 * answer(), which cancels a freeze still waiting, runs the callback, then the listener, and hands
 * over to closeDialog(). That method branches on activeAnimation and destroyOnDimiss to decide
 * when speed returns and whether the object goes or stays. pauseRoutine_ and froze_ carry the
 * freeze's state between these steps.
 */
#include "game/core/DialogConfirmControl.h"

#include "engine/object/Instantiate.h"
#include "engine/time/Time.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/PopupClips.h"
#include "game/core/TextRef.h"

namespace game {

namespace {
constexpr double kPauseDelay = 0.2;  // seconds after the start before the game freezes
constexpr float kCloseDelay = 0.5f;  // the hide clip's length
}  // namespace

void DialogConfirmControl::describe(engine::TypeInfo<DialogConfirmControl>& t) {
    using D = DialogConfirmControl;
    t.field("PauseOnStart", &D::PauseOnStart)
        .field("title", &D::title)
        .field("mess", &D::mess)
        .field("btn1Text", &D::btn1Text)
        .field("btn2Text", &D::btn2Text)
        .field("btn1img", &D::btn1img)
        .field("close", &D::close)
        .field("destroyOnDimiss", &D::destroyOnDimiss)
        .field("activeAnimation", &D::activeAnimation)
        .field("anim_Show", &D::anim_Show)
        .field("anim_Hide", &D::anim_Hide);
    t.method("Show", &D::Show)
        .method("onConfirmPostYes", &D::onConfirmPostYes)
        .method("onConfirmPostNo", &D::onConfirmPostNo)
        .method("PlayAnimHide", &D::PlayAnimHide)
        .method("setVisiableButtonClose", &D::setVisiableButtonClose)
        .method("SetActiveAnimation", &D::SetActiveAnimation);
}

// The name is recorded whatever playPopupClip() does with it, so played_ lists requests, not clips
// seen on screen.
void DialogConfirmControl::play(const std::string& clip) {
    played_.push_back(clip);
    playPopupClip(gameObject(), clip);
}

void DialogConfirmControl::start() {
    CommonLib_ToastandDialog::isShowingDialogConfirm = true;
    if (activeAnimation) play(anim_Show);
    if (PauseOnStart) pauseRoutine_ = startCoroutine(pauseSoon());
}

engine::Routine DialogConfirmControl::pauseSoon() {
    co_await engine::waitSeconds(kPauseDelay);
    // A non-zero id means the freeze is still waiting; from here answer() has nothing left to
    // cancel.
    pauseRoutine_ = 0;
    froze_ = true;
    engine::Time::setTimeScale(0);
}

void DialogConfirmControl::Show() {
    // Without this reset a dialog that was answered before would ignore its buttons, since
    // answer() returns at once while the mark is set.
    answered_ = false;
    CommonLib_ToastandDialog::isShowingDialogConfirm = true;
    gameObject().setActive(true);
    if (activeAnimation) play(anim_Show);
}

void DialogConfirmControl::setText(const std::string& str) { game::setText(mess, str); }
void DialogConfirmControl::setTitle(const std::string& str) { game::setText(title, str); }
void DialogConfirmControl::setBtn1Name(const std::string& str) {
    if (!str.empty()) game::setText(btn1Text, str);
}
void DialogConfirmControl::setBtn2Name(const std::string& str) {
    if (!str.empty()) game::setText(btn2Text, str);
}

void DialogConfirmControl::setBtn1Image(engine::Sprite* img) {
    if (img && btn1img) btn1img->sprite = img;
}

void DialogConfirmControl::setVisiableButtonClose(bool isShow) {
    if (close) close->setActive(isShow);
}

// Replaces both callbacks together; either may be empty, as answer() tests each before calling it.
void DialogConfirmControl::setAction(std::function<void()> yes, std::function<void()> no) {
    callbackYes = std::move(yes);
    callbackNo = std::move(no);
}

void DialogConfirmControl::onConfirmPostYes() { answer(true); }
void DialogConfirmControl::onConfirmPostNo() { answer(false); }

void DialogConfirmControl::answer(bool yes) {
    // One answer per showing: a second tap or back key during the hide clip must not run the callbacks again.
    if (answered_) return;
    // Set before the callbacks run, so a callback that answers this same dialog again stops at the
    // check above.
    answered_ = true;
    // An answer before the freeze cancels it, or the game would freeze after the dialog has gone.
    if (pauseRoutine_) {
        stopCoroutine(pauseRoutine_);
        pauseRoutine_ = 0;
    }
    // Copies: a callback may replace the dialog's callbacks or destroy the dialog.
    auto cb = yes ? callbackYes : callbackNo;
    // The shared_ptr copy keeps the listener alive through the call even if the callback replaces
    // readyListener.
    auto listener = readyListener;
    if (cb) cb();
    if (listener) {
        if (yes) listener->onOk();
        else listener->OnNo();
    }
    closeDialog();
}

// With the default fields the hide clip starts, the time scale returns to 1 at once and the object
// is destroyed 0.5 s later. With both flags off the object is hidden immediately and stays for
// another Show().
void DialogConfirmControl::closeDialog() {
    const bool froze = froze_;
    froze_ = false;
    if (activeAnimation) {
        play(anim_Hide);
        if (destroyOnDimiss) {
            engine::Time::setTimeScale(1);
            engine::destroy(&gameObject(), kCloseDelay);
        } else {
            startCoroutine(resumeSoon());
        }
        return;
    }
    if (destroyOnDimiss) {
        engine::Time::setTimeScale(1);
        engine::destroy(&gameObject());
    } else {
        // Speed is restored here only if this dialog took it away, so hiding one that never froze
        // the game leaves the time scale alone.
        if (froze) engine::Time::setTimeScale(1);
        gameObject().setActive(false);
    }
}

engine::Routine DialogConfirmControl::resumeSoon() {
    // Real time: the game may be frozen by this very dialog.
    co_await engine::waitRealtime(kCloseDelay);
    engine::Time::setTimeScale(1);
}

void DialogConfirmControl::PlayAnimHide() { play(anim_Hide); }

// Drops the callbacks with whatever they captured. A dialog that was hidden needs setAction()
// again before its next showing, while readyListener stays set.
void DialogConfirmControl::onDisable() {
    callbackYes = nullptr;
    callbackNo = nullptr;
}

void DialogConfirmControl::onDestroy() { CommonLib_ToastandDialog::isShowingDialogConfirm = false; }

}  // namespace game
