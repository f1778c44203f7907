/*
 * Trades one rewarded video for a speed-up of the farm. The button asks the hub's ad to load, and
 * the result arrives as RewandSuccess or RewandFail while the dialog is enabled. A success does no
 * time arithmetic here: it sends UpdateTargetTime for the slots to act on and raises the
 * launch-wide count that DialogFarm reads. Both outcomes end in closeSoon.
 */
#include "game/meta/DialogRewandTime.h"
#include "game/core/Events.h"

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/services/RewandAd.h"

namespace game {

void DialogRewandTime::describe(engine::TypeInfo<DialogRewandTime>& t) {
    t.field("mess", &DialogRewandTime::mess)
        .field("btn1Text", &DialogRewandTime::btn1Text)
        .field("dialogControl", &DialogRewandTime::dialogControl)
        .field("unlockEffect", &DialogRewandTime::unlockEffect);
    t.method("onRewandClick", &DialogRewandTime::onRewandClick);
}

void DialogRewandTime::start() {
    setText(mess, tr("time.message", std::to_string(Const::TIME_SHEEP_FASTER)));
}

void DialogRewandTime::onEnable() {
    EventManager::StartListening(Events::RewandSuccess, this, &DialogRewandTime::RewandSuccess);
    EventManager::StartListening(Events::RewandFail, this, &DialogRewandTime::RewandFail);
}

// Shared by onDisable and onDestroy, so it may run twice; its events must match those of onEnable.
void DialogRewandTime::stopListening() {
    EventManager::StopListening(Events::RewandSuccess, this, &DialogRewandTime::RewandSuccess);
    EventManager::StopListening(Events::RewandFail, this, &DialogRewandTime::RewandFail);
}

void DialogRewandTime::onDisable() { stopListening(); }
void DialogRewandTime::onDestroy() { stopListening(); }

void DialogRewandTime::onRewandClick() {
    setText(btn1Text, tr("loading"));
    if (RewandAd* ad = RewandAd::ofHub()) ad->load();
}

void DialogRewandTime::RewandSuccess(engine::GameObject*, const EventText&, const EventText&) {
    // The dialog goes on listening after the grant, so this flag is what keeps a second success
    // from shortening the times and raising the count again.
    if (isRewanded_) return;
    isRewanded_ = true;
    if (unlockEffect) engine::instantiate(*unlockEffect, {0, 5, 1}, {90, 0, 0});
    engine::AudioManager::play("tada");
    EventManager::TriggerEvent(Events::UpdateTargetTime, &gameObject());
    ++Const::TIME_SHEEP_FASTER_COUNT;
    // Counts 1 and 2 leave the button alone; the third grant hides it now instead of at the farm's
    // next quarter-second look.
    if (Const::TIME_SHEEP_FASTER_COUNT == kPerLaunch)
        if (engine::GameObject* faster = engine::GameObject::find("btnSheepFaster")) faster->setActive(false);
    startCoroutine(closeSoon(""));
}

void DialogRewandTime::RewandFail(engine::GameObject*, const EventText& param, const EventText&) {
    startCoroutine(closeSoon(param.value_or("")));
}

// Holds its own copy of the text, since the event that brought it is over by the time the wait
// ends. An empty text, as after a grant, shows no toast.
engine::Routine DialogRewandTime::closeSoon(std::string text) {
    co_await engine::waitSeconds(2);
    if (dialogControl) dialogControl->onConfirmPostNo();
    if (!text.empty()) Toast::show(text, 2);
}

}  // namespace game
