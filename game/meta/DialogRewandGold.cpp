/*
 * Turns a watched video into coins or sheep, then closes the dialog. SetAmount comes first, since
 * the total to credit is 0 until then. The watch button asks the hub's ad to load, and the outcome
 * comes back as RewandSuccess or RewandFail, heard only while the dialog is enabled. A success
 * runs grant, which credits the store at once but leaves the counter's refresh and the object's
 * destruction to closeAfterGrant. A failure credits nothing and goes to closeAfterFail.
 */
#include "game/meta/DialogRewandGold.h"
#include "game/core/Events.h"

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/meta/MapManager.h"
#include "game/services/RewandAd.h"

namespace game {

void DialogRewandGold::describe(engine::TypeInfo<DialogRewandGold>& t) {
    using D = DialogRewandGold;
    t.field("img", &D::img)
        .field("img_mini", &D::img_mini)
        .field("img_gold", &D::img_gold)
        .field("imgmini_gold", &D::imgmini_gold)
        .field("img_sheep", &D::img_sheep)
        .field("imgmini_sheep", &D::imgmini_sheep)
        .field("calculatorvalue", &D::calculatorvalue)
        .field("resuiltvalue", &D::resuiltvalue)
        .field("btn1Text", &D::btn1Text)
        .field("dialogControl", &D::dialogControl)
        .field("CoinDropEffect", &D::CoinDropEffect)
        .field("unlockEffect", &D::unlockEffect);
    t.method("onRewandClick", &D::onRewandClick);
}

// Fixes the sum that grant credits later: for 100 and 2 the labels read "100 x 2 = " and "200",
// and totalRewand holds 200.
void DialogRewandGold::SetAmount(int typeRewand, int number, int multiplier) {
    TYPE = typeRewand;
    if (TYPE == TYPE_SHEEP) {
        if (img) {
            img->gameObject().setActive(false);
            if (img_sheep) {
                engine::GameObject& sheep = engine::instantiate(*img_sheep, img->transform().position(),
                                                                engine::Vec3{}, &img->transform());
                engine::tween::scale(sheep.transform(), 0.34f, 0.2f);
            }
        }
        if (img_mini) img_mini->sprite = imgmini_sheep;
    } else if (TYPE == TYPE_GOLD) {
        if (img) img->sprite = img_gold;
        if (img_mini) img_mini->sprite = imgmini_gold;
    }
    totalRewand = number * multiplier;
    setText(calculatorvalue, std::to_string(number) + " x " + std::to_string(multiplier) + " = ");
    setText(resuiltvalue, std::to_string(totalRewand));
}

void DialogRewandGold::onEnable() {
    EventManager::StartListening(Events::RewandSuccess, this, &DialogRewandGold::RewandSuccess);
    EventManager::StartListening(Events::RewandFail, this, &DialogRewandGold::RewandFail);
}

// Undoes both registrations of onEnable, so an event added there must be removed here too. It can
// run when they are already gone: grant calls it, and onDisable and onDestroy call it again
// afterwards.
void DialogRewandGold::stopListening() {
    EventManager::StopListening(Events::RewandSuccess, this, &DialogRewandGold::RewandSuccess);
    EventManager::StopListening(Events::RewandFail, this, &DialogRewandGold::RewandFail);
}

void DialogRewandGold::onDisable() { stopListening(); }
void DialogRewandGold::onDestroy() { stopListening(); }

void DialogRewandGold::onRewandClick() {
    setText(btn1Text, tr("loading"));
    if (MapManager::instance) {
        if (RewandAd* ad = RewandAd::ofHub()) ad->load();
        // The credit is left to RewandSuccess; going on from here would pay before the video was
        // watched.
        return;
    }
    if (engine::GameObject* x2 = engine::GameObject::find("btnX2")) x2->setActive(false);
    grant();
}

void DialogRewandGold::RewandSuccess(engine::GameObject*, const EventText&, const EventText&) { grant(); }

void DialogRewandGold::grant() {
    // Deaf to every later video event first: the close that follows a watched video, or a second reward
    // from an overlapping load, must not reach this dialog again.
    stopListening();
    // The reward and whatever the grant advances (the daily reward's day) are one change to the store.
    Progress::Batch batch;
    engine::AudioManager::play("tada");
    if (TYPE == TYPE_GOLD) {
        if (CoinDropEffect) engine::instantiate(*CoinDropEffect, {0, 5, 1}, {90, 0, 0});
        Progress::addCoin(totalRewand);
        // Carries the target's name and the amount as text, for the effect that flies the coins.
        // The store already holds the new sum by now, while ZoneCoinUpdate is held back until
        // closeAfterGrant has waited.
        EventManager::TriggerEvent(Events::StartCoinCollectEffect, &gameObject(),
                                   std::string("CoinTargetMainMenu"), std::to_string(totalRewand));
        startCoroutine(closeAfterGrant(Events::ZoneCoinUpdate));
    } else if (TYPE == TYPE_SHEEP) {
        if (unlockEffect) engine::instantiate(*unlockEffect, {0, 5, 1}, {90, 0, 0});
        Progress::addSheep(totalRewand);
        EventManager::TriggerEvent(Events::AddSheepTextAction, &gameObject(),
                                   std::string("SheepTargetZoneFarm"), std::to_string(totalRewand));
        startCoroutine(closeAfterGrant(Events::ZoneSheepUIReload));
    }
    // Must stay inside this function: the batch lasts until grant returns, so what a listener
    // stores in answer joins the same change as the reward.
    EventManager::TriggerEvent(Events::RewandX2Success, &gameObject());
}

// The event name is kept as a pointer across the wait, so it must outlive the coroutine, as a
// constant does and a temporary string would not.
engine::Routine DialogRewandGold::closeAfterGrant(const char* refreshEvent) {
    if (dialogControl) dialogControl->PlayAnimHide();
    co_await engine::waitSeconds(1.2);
    // Sent before the destroy, because this object is passed as the sender.
    EventManager::TriggerEvent(refreshEvent, &gameObject());
    engine::destroy(&gameObject());
}

void DialogRewandGold::RewandFail(engine::GameObject*, const EventText& param, const EventText&) {
    startCoroutine(closeAfterFail(param.value_or("")));
}

// Takes the text by value: the coroutine resumes 2 s after the event, when a reference to the
// event's own text could be dangling.
engine::Routine DialogRewandGold::closeAfterFail(std::string text) {
    co_await engine::waitSeconds(2);
    if (dialogControl) dialogControl->onConfirmPostNo();
    // Empty when the failure brought no text; the dialog then closes without a toast.
    if (!text.empty()) Toast::show(text, 2);
}

}  // namespace game
