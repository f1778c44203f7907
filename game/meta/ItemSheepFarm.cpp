/*
 * Drives a farm slot from the finish time that the store keeps as text. onEnable(), add() and the
 * two event handlers read that text into timetarget, and update() counts the seconds left down
 * between those readings. The text "null" means an empty slot, a text with a negative time left
 * means a sheep ready to collect, and otherwise production is running. After unlock() a slot goes
 * round a cycle: add(), the wait in update(), then collect(), which writes "null" again. Store
 * changes that belong together share a Progress::Batch, and the events are raised after it closes.
 */
#include "game/meta/ItemSheepFarm.h"
#include "game/core/Events.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/meta/HubClock.h"
#include "game/meta/ObjectRefs.h"

namespace game {

using engine::DateTime;

void ItemSheepFarm::describe(engine::TypeInfo<ItemSheepFarm>& t) {
    using S = ItemSheepFarm;
    t.field("id", &S::id)
        .field("locked", &S::locked)
        .field("unlockPrice", &S::unlockPrice)
        .field("NextSlot", &S::NextSlot)
        .field("SheepSpineImagePrelad", &S::SheepSpineImagePrelad)
        .field("SheepSpinePos", &S::SheepSpinePos)
        .field("btnAdd", &S::btnAdd)
        .field("btnLock", &S::btnLock)
        .field("CoinPanel", &S::CoinPanel)
        .field("textCoinUnlock", &S::textCoinUnlock)
        .field("btnTime", &S::btnTime)
        .field("btnTimeText", &S::btnTimeText)
        .field("btnCollect", &S::btnCollect)
        .field("effectUpgradeIncreed", &S::effectUpgradeIncreed);
    t.method("unlock", &S::unlock).method("add", &S::add).method("collect", &S::collect);
}

// A slot counts while it has a finish time and its progress flag is set. update() clears the flag
// when it shows the collect button, so a sheep waiting there with its button shown no longer
// lengthens the production of others.
int ItemSheepFarm::busySlots() {
    int busy = 0;
    for (int i = 0; i < kCountedSlots; ++i)
        if (!DateTime::isNullText(Progress::loadText(StoreKeys::sheepTimeTarget(i), "null")) &&
            Progress::loadBool(StoreKeys::sheepFarmProgress(i), false))
            ++busy;
    return busy;
}

// With no other slot counted a sheep takes 1800 s; with two counted it takes 1800 * 3 = 5400 s.
int ItemSheepFarm::calculatorTime() { return kBaseProductionSeconds * (busySlots() + 1); }

std::string ItemSheepFarm::countdownText(double seconds) {
    // The parts of the time span, as a clock shows them: whole hours within the day, minutes within the
    // hour, seconds within the minute.
    const long long whole = (long long)std::trunc(seconds);
    const long long hours = (whole / 3600) % 24, minutes = (whole / 60) % 60, secs = whole % 60;
    char buf[32];
    // The test uses the full span, not the wrapped hours, so 90000 s (a day and an hour) takes the
    // hour form and reads "1h 0m".
    if (seconds >= 3600) std::snprintf(buf, sizeof buf, "%lldh %lldm", hours, minutes);
    else std::snprintf(buf, sizeof buf, "%lldm %llds", minutes, secs);
    return buf;
}

void ItemSheepFarm::start() {
    // The value set on the component is the default here, so a slot the player has never unlocked
    // keeps the state it was set up with.
    locked = Progress::loadBool(StoreKeys::slotLocked(id), locked);
    // The next slot in the chain stays hidden until this one is open, so slots are offered one
    // after another.
    setShown(NextSlot, !locked);
    if (locked) setText(textCoinUnlock, std::to_string(unlockPrice));
    setShown(CoinPanel, locked);
    setShown(btnLock, locked);
    setShown(btnAdd, !locked);
}

void ItemSheepFarm::onEnable() {
    EventManager::StartListening(Events::UpdateTime, this, &ItemSheepFarm::UpdateTime);
    EventManager::StartListening(Events::UpdateTargetTime, this, &ItemSheepFarm::UpdateTargetTime);
    // The store is read again on every enabling, because the finish time may have passed or
    // changed while this slot was disabled and received no events.
    timetarget = Progress::loadText(StoreKeys::sheepTimeTarget(id), "null");
    if (DateTime::isNullText(timetarget)) {
        setShown(btnTime, false);
        return;
    }
    recomputeLeft();
    setShown(btnTime, travelTime_Second >= 0);
    // A sheep put in earlier is already at its place, so its picture is made without the walk. The
    // test on sheepImage keeps a second enabling from adding another picture.
    if (!sheepImage) makeSheepPicture(false);
}

void ItemSheepFarm::onDisable() {
    EventManager::StopListening(Events::UpdateTime, this, &ItemSheepFarm::UpdateTime);
    EventManager::StopListening(Events::UpdateTargetTime, this, &ItemSheepFarm::UpdateTargetTime);
}

// Sets the seconds left from the stored finish time and the hub clock, so time spent away from the
// scene counts as production. A negative result is what update() takes as done.
void ItemSheepFarm::recomputeLeft() {
    auto finish = DateTime::parse(timetarget);
    if (!finish) {
        // A stored text that is neither a date nor "null" is a damaged value: treat the slot as done so
        // the player can collect it and the slot is usable again.
        engine::Log::warning("farm: slot " + std::to_string(id) + " has an unreadable finish time \"" +
                             timetarget + "\"");
        travelTime_Second = -1;
        return;
    }
    travelTime_Second = double(finish->secondsSince(HubClock::now()));
}

// The picture becomes a child of the slot and is remembered in sheepImage for collect() to
// destroy. Without a start position, a requested walk falls back to placing the sheep directly at
// the slot.
void ItemSheepFarm::makeSheepPicture(bool walkIn) {
    if (!SheepSpineImagePrelad) return;
    engine::Vec3 home = transform().position();
    engine::Vec3 from = (walkIn && SheepSpinePos) ? SheepSpinePos->position() : home;
    engine::GameObject& sheep =
        engine::instantiate(*SheepSpineImagePrelad, from, engine::Vec3{}, &transform());
    sheepImage = &sheep;
    if (walkIn && SheepSpinePos)
        engine::tween::move(sheep.transform(), home, 1.0f).ease(engine::Ease::OutExpo);
}

void ItemSheepFarm::unlock() {
    // Having exactly the price is enough: 1000 coins open a slot that costs 1000.
    if (Progress::coin() < unlockPrice) {
        Toast::show(tr("toast.not_enough_coin"), 2);
        return;
    }
    locked = false;
    {
        Progress::Batch batch;  // the price and the open slot are kept together
        Progress::addCoin(-unlockPrice);
        Progress::saveBool(StoreKeys::slotLocked(id), false);
    }
    if (effectUpgradeIncreed) engine::instantiate(*effectUpgradeIncreed, {0, 4, 0}, {90, 0, 0});
    EventManager::TriggerEvent(Events::ZoneCoinUpdate, &gameObject());
    setShown(CoinPanel, false);
    setShown(btnLock, false);
    setShown(btnAdd, true);
    // The add button appears where the unlock button was: a thumb that bounces on the unlock must not
    // put a sheep in with the same tap, so it takes taps only after the bounce.
    if (auto* button = btnAdd ? btnAdd->getComponent<engine::ui::Button>() : nullptr) {
        button->interactable = false;
        // update() compares this with the scene time: an unlock at 12.0 s lets the add button take
        // taps from 12.3 s.
        addArmsAt_ = engine::Time::timeSinceLevelLoad() + kAddArmSeconds;
    }
    if (NextSlot) {
        NextSlot->setActive(true);
        engine::Transform& next = NextSlot->transform();
        // The slot's own scale has to be read before it is shrunk to one half, as it is the size
        // the tween grows back to.
        engine::Vec3 full = next.localScale();
        next.setLocalScale({0.5f, 0.5f, 0.5f});
        engine::tween::scale(next, full, 0.8f).ease(engine::Ease::OutExpo);
    }
    // The hub shows the "-" label with the price at the coin counter.
    EventManager::TriggerEvent(Events::ShowSubCoinTextAction, &gameObject(),
                               std::string("CoinTargetMainMenu"), std::to_string(unlockPrice));
}

void ItemSheepFarm::add() {
    if (Progress::sheep() <= 0) {
        Toast::show(tr("toast.no_sheep"), 1);
        return;
    }
    // The stored text decides whether the slot is free, not the copy in memory, so a sheep already
    // recorded there is not overwritten by a new finish time.
    timetarget = Progress::loadText(StoreKeys::sheepTimeTarget(id), "null");
    if (!DateTime::isNullText(timetarget)) return;  // busy
    if (!HubClock::isLoaded()) {
        Toast::show(tr("farm.no_clock"), 2);
        return;
    }
    {
        Progress::Batch batch;  // the sheep leaves the stock only together with its slot's finish time
        Progress::addSheep(-1);
        Progress::saveBool(StoreKeys::sheepFarmProgress(id), true);
        setShown(btnTime, true);
        // This slot's flag is set by now but its stored finish time is still "null", so
        // busySlots() leaves it out. Saving the finish time before this call would count the slot
        // itself and add 1800 s to its own production.
        const int production = calculatorTime();
        const DateTime now = HubClock::now();
        const DateTime finish = now.addSeconds(production);
        // Both ends come from a single reading of the clock, so the countdown starts at exactly
        // the production time, for example 1800.
        travelTime_Second = double(finish.secondsSince(now));
        timetarget = finish.toText();
        Progress::saveText(StoreKeys::sheepTimeTarget(id), timetarget);
    }
    EventManager::TriggerEvent(Events::ZoneSheepUIReload, &gameObject());
    if (!sheepImage) makeSheepPicture(true);
}

void ItemSheepFarm::update() {
    if (addArmsAt_ >= 0 && engine::Time::timeSinceLevelLoad() >= addArmsAt_) {
        addArmsAt_ = -1;
        if (auto* button = btnAdd ? btnAdd->getComponent<engine::ui::Button>() : nullptr)
            button->interactable = true;
    }
    // Emptiness is tested before the time left, because an empty slot also holds -1 there and
    // would otherwise be taken for one ready to collect.
    if (DateTime::isNullText(timetarget)) {
        setShown(btnTime, false);
        return;
    }
    if (travelTime_Second < 0) {
        // Once the collect button is up there is nothing left to do, which keeps the flag below
        // from being saved again on every frame.
        if (isShown(btnCollect)) return;
        setShown(btnCollect, true);
        setShown(btnTime, false);
        Progress::saveBool(StoreKeys::sheepFarmProgress(id), false);
        return;
    }
    if (!HubClock::isLoaded()) {
        // Measured against no clock, a time left would be a made-up figure: the slot says it waits instead,
        // and the next "loaded" works the time out again.
        setText(btnTimeText, tr("farm.waiting_clock"));
        return;
    }
    const double now = engine::Time::timeSinceLevelLoad();
    if (now >= time) {
        // The next tick falls on the next whole second of scene time: a tick at 7.4 s sets 8. A
        // slot with 0 seconds left still needs one more tick to reach -1 and count as done.
        time = int(now) + 1;
        travelTime_Second -= 1;
        setText(btnTimeText, countdownText(travelTime_Second));
    }
}

// Does not look at the finish time itself: it relies on being called from the collect button,
// which update() shows once the time left is negative. The progress flag was cleared at that same
// moment.
void ItemSheepFarm::collect() {
    {
        Progress::Batch batch;  // paid once: the coins and the emptied slot are kept together
        Progress::addCoin(Const::COIN_SHEEP_COLLECT);
        Progress::saveText(StoreKeys::sheepTimeTarget(id), "null");
    }
    timetarget = "null";
    travelTime_Second = -1;
    setShown(btnCollect, false);
    setShown(btnTime, false);
    if (sheepImage) {
        engine::destroy(sheepImage.get());
        // The reference is emptied because add() makes a picture for the next sheep only when none
        // is held.
        sheepImage.reset();
    }
    EventManager::TriggerEvent(Events::StartCoinCollectEffect, &gameObject(),
                               std::string("CoinTargetMainMenu"), std::to_string(Const::COIN_SHEEP_COLLECT));
    startCoroutine(coinUpdateSoon());
}

// The coins are in the store before this starts; only the announcement of the new balance waits
// 0.6 s, after the coin effect has been launched.
engine::Routine ItemSheepFarm::coinUpdateSoon() {
    co_await engine::waitSeconds(0.6);
    EventManager::TriggerEvent(Events::ZoneCoinUpdate, &gameObject());
}

void ItemSheepFarm::UpdateTime(engine::GameObject*, const EventText& param, const EventText&) {
    // A failed fetch ("noload") changes nothing here. After a successful one the time left is
    // measured anew, which also corrects any drift of the one-second ticks in update().
    if (param.value_or("") != "loaded") return;
    timetarget = Progress::loadText(StoreKeys::sheepTimeTarget(id), "null");
    if (DateTime::isNullText(timetarget)) {
        setShown(btnTime, false);
        return;
    }
    recomputeLeft();
}

// Brings the finish time forward by TIME_SHEEP_FASTER minutes. Sender and texts are ignored, so
// one event speeds up every enabled slot that holds a sheep. If the new time is already past, the
// time left turns negative and update() offers the collect button.
void ItemSheepFarm::UpdateTargetTime(engine::GameObject*, const EventText&, const EventText&) {
    timetarget = Progress::loadText(StoreKeys::sheepTimeTarget(id), "null");
    if (DateTime::isNullText(timetarget)) return;
    auto finish = DateTime::parse(timetarget);
    if (!finish) {
        // An unreadable text cannot be moved forward, so it is left in the store and
        // recomputeLeft() marks the slot as done.
        recomputeLeft();
        return;
    }
    Progress::saveText(StoreKeys::sheepTimeTarget(id),
                       finish->addMinutes(-Const::TIME_SHEEP_FASTER).toText());
    timetarget = Progress::loadText(StoreKeys::sheepTimeTarget(id), "null");
    recomputeLeft();
}

}  // namespace game
