/*
 * Runs the rating dialog: the stars picked decide whether the main button opens the store page or
 * a feedback form. `onRatePress` records the count that `RateIt` later reads, and the button's own
 * label remembers whether the form is already open. The ways out meet in `closeDialog`, which
 * destroys or hides the dialog and tells the listener. Once the store page has been opened, a
 * stored flag keeps the dialog from being shown again.
 */
#include "game/services/DialogRate.h"

#include "engine/object/Instantiate.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "game/core/DialogConfirm.h"
#include "game/core/PopupClips.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kCloseDelay = 0.5f;  // the hide clip's length
constexpr float kSpeedAgain = 1.0f;  // seconds before normal speed is set once more
constexpr float kToastSeconds = 2.0f;
// Ids of the rate button's labels in the string tables.
const char* const kRateUs = "rate_us";
const char* const kSendFeedback = "send_feedback";
// Also serves as a marker: `RateIt` compares the button's label with this text to learn that the
// form is open.
const char* const kSendToDeveloper = "rate.send_to_developer";
}  // namespace

void DialogRate::describe(engine::TypeInfo<DialogRate>& t) {
    t.field("canDestroy", &DialogRate::canDestroy)
        .field("anim_Show", &DialogRate::anim_Show)
        .field("anim_Hide", &DialogRate::anim_Hide)
        .field("star1", &DialogRate::star1)
        .field("star2", &DialogRate::star2)
        .field("star3", &DialogRate::star3)
        .field("star4", &DialogRate::star4)
        .field("star5", &DialogRate::star5)
        .field("star_Unselect", &DialogRate::star_Unselect)
        .field("star_Selected", &DialogRate::star_Selected)
        .field("panelRate", &DialogRate::panelRate)
        .field("panelFeedback", &DialogRate::panelFeedback)
        .field("btnClose2", &DialogRate::btnClose2)
        .field("tvwRate", &DialogRate::tvwRate)
        .field("editText", &DialogRate::editText);
    t.method("onRatePress", &DialogRate::onRatePress)
        .method("RateIt", &DialogRate::RateIt)
        .method("NoRateIt", &DialogRate::NoRateIt)
        .method("addTextToFeedback", &DialogRate::addTextToFeedback);
}

engine::GameObject* DialogRate::ShowDialogRating(std::shared_ptr<DialogConfirmListener> listener) {
    // A null result also means the player has already rated, so callers must expect it.
    if (engine::Settings::getInt(StoreKeys::RATED, 0) != 0) return nullptr;
    engine::GameObject* go = DialogConfirm::create(kTemplate);
    if (!go) return nullptr;
    if (auto* d = go->getComponent<DialogRate>()) d->setListener(std::move(listener));
    return go;
}

void DialogRate::start() {
    playPopupClip(gameObject(), anim_Show);
    Sevice::isDialogRateShow = true;
}

void DialogRate::onRatePress(int n) {
    starNumber_ = n;
    engine::Ref<engine::ui::Image>* stars[] = {&star1, &star2, &star3, &star4, &star5};
    for (int i = 0; i < 5; ++i) {
        engine::ui::Image* star = stars[i]->get();
        if (!star) continue;
        // With n = 3, stars 0 to 2 get the selected picture and stars 3 and 4 the other. A picture
        // not set in content leaves the star as it was.
        engine::Sprite* look = i < n ? star_Selected.get() : star_Unselect.get();
        if (look) star->sprite = engine::Ref<engine::Sprite>(look);
    }
    // The limit of 4 must match the one in `RateIt`, or the label would promise something other
    // than what the button does.
    setText(tvwRate, tr(n >= 4 ? kRateUs : kSendFeedback));
    if (btnClose2 && !btnClose2->activeSelf()) btnClose2->setActive(true);
}

void DialogRate::RateIt() {
    if (closing_) return;
    if (starNumber_ < 4) {
        // With fewer than four stars the button takes two presses: the first swaps the panels and
        // changes the label, the second finds that label and sends. Picking a star in between sets
        // the label back, so the next press goes through the form step again.
        if (getText(tvwRate) == tr(kSendToDeveloper)) {
            sendFeedback();
            return;
        }
        if (panelRate) panelRate->setActive(false);
        if (panelFeedback) panelFeedback->setActive(true);
        setText(tvwRate, tr(kSendToDeveloper));
        return;
    }
    Sevice::OpenLink(Sevice::GetAppLink("", true));
    // Set as soon as the link is opened; whether a rating was really left is not checked.
    engine::Settings::setInt(StoreKeys::RATED, 1);
    Sevice::isDialogRateShow = false;
    closeDialog();
}

void DialogRate::sendFeedback() {
    // The feedback text goes nowhere and is not kept: the form is the thanks.
    engine::Time::setTimeScale(1);
    startCoroutine(normalSpeedSoon());
    playPopupClip(gameObject(), anim_Hide);
    Toast::show(tr("toast.thanks_feedback"), kToastSeconds);
    Sevice::isDialogRateShow = false;
    closeDialog();
}

void DialogRate::NoRateIt() {
    // While a close is under way this and `RateIt` do nothing, so the listener is not told twice.
    if (closing_) return;
    engine::Time::setTimeScale(1);
    startCoroutine(normalSpeedSoon());
    playPopupClip(gameObject(), anim_Hide);
    Sevice::isDialogRateShow = false;
    closeDialog();
}

// Appends to what is already typed: "A" followed by a button whose text is "B" gives "A - B".
void DialogRate::addTextToFeedback(const std::string& text) {
    // The quick buttons name their text by its id in the string tables.
    setText(editText, getText(editText) + " - " + trIfId(text));
}

void DialogRate::closeDialog() {
    // Set before either way of closing starts, since both take half a second to finish.
    closing_ = true;
    if (canDestroy) {
        engine::destroy(&gameObject(), kCloseDelay);
        // The destroy is delayed, so the object still exists during this call. The listener hears
        // at once here, but only after the wait when the dialog is just hidden.
        if (auto listener = readyListener_) listener->OnNo();
        return;
    }
    startCoroutine(hideSoon());
}

engine::Routine DialogRate::normalSpeedSoon() {
    co_await engine::waitSeconds(kSpeedAgain);
    engine::Time::setTimeScale(1);
}

engine::Routine DialogRate::hideSoon() {
    engine::Time::setTimeScale(1);
    co_await engine::waitSeconds(kCloseDelay);
    if (auto listener = readyListener_) listener->OnNo();
    // Lets the kept dialog respond to its buttons when it is shown again.
    closing_ = false;
    gameObject().setActive(false);
}

}  // namespace game
