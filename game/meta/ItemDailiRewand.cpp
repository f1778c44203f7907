/*
 * Shows one day against the stored day and pays it out when clicked. The stored day is cached in
 * currentDay at each enabling, and both the look and the click go by that copy. A claim moves the
 * day on, saves the next claim time and credits the reward in one batch, then closeAndRefresh
 * hides the dialog and updates the counter.
 */
#include "game/meta/ItemDailiRewand.h"
#include "game/core/Events.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/HubClock.h"
#include "game/meta/ObjectRefs.h"

namespace game {

namespace {
constexpr engine::Color kCyan{0, 1, 1, 1};
}

void ItemDailiRewand::describe(engine::TypeInfo<ItemDailiRewand>& t) {
    using I = ItemDailiRewand;
    t.field("day", &I::day)
        .field("coin", &I::coin)
        .field("sheep", &I::sheep)
        .field("imgItem", &I::imgItem)
        .field("imgGeted", &I::imgGeted)
        .field("imgNormal", &I::imgNormal)
        .field("txtDay", &I::txtDay)
        .field("txtValue", &I::txtValue)
        .field("dialog", &I::dialog);
    t.method("onClick", &I::onClick);
}

// Today's and past days share the background and the cyan label and differ only in picture or
// mark. Days to come never pass through here and keep the look they were made with.
void ItemDailiRewand::showAsReached(bool claimed) {
    setShown(imgItem, !claimed);
    setShown(imgGeted, claimed);
    if (auto* image = gameObject().getComponent<engine::ui::Image>()) image->sprite = imgNormal;
    if (txtDay) txtDay->colour = kCyan;
}

void ItemDailiRewand::start() {
    setText(txtDay, tr("daily.day", std::to_string(day)));
    // With no day stored yet the player is on day 1.
    currentDay = Progress::loadInt(StoreKeys::REWAND_DAY, 1);
    if (currentDay == day) showAsReached(false);
    if (coin > 0) setText(txtValue, std::to_string(coin));
    if (sheep > 0) setText(txtValue, "+" + std::to_string(sheep));
}

void ItemDailiRewand::onEnable() {
    currentDay = Progress::loadInt(StoreKeys::REWAND_DAY, 1);
    // With day 3 stored, items 1 and 2 show as claimed, item 3 shakes and later ones stay as they
    // are.
    if (day < currentDay) {
        showAsReached(true);
    } else if (day == currentDay) {
        engine::tween::shakeScale(transform(), 1, 0.1f, 5, 90, true).loops(5);
        showAsReached(false);
    }
}

void ItemDailiRewand::onClick() {
    if (day != currentDay) return;
    // Nothing is given before its time: the clock must have loaded and reached the stored claim time.
    if (const long long wait = DialogDailyRewand::secondsUntilClaim(); wait != 0) {
        Toast::show(DialogDailyRewand::waitText(wait), 2);
        return;
    }
    // The next day, its claim time and the reward are kept together: never a day without its reward, nor
    // a reward that can be claimed again.
    Progress::Batch batch;
    // Also shuts this item: after a claim of day 3 the cached day is 4, so a second click before
    // the dialog goes is turned away by the first check.
    ++currentDay;
    // Claiming day 13 gives 14 and saves a time for the last claim; claiming day 14 gives 15, with
    // no further day to wait for. The hub's clock is loaded here, as the wait check above let the
    // claim through.
    if (currentDay <= 14)
        Progress::saveText(StoreKeys::TIME_DAILY_REWAND,
                           HubClock::now().addHours(Const::TIME_REWAND_DAY_PER_HOUR).toText());
    Progress::saveInt(StoreKeys::REWAND_DAY, currentDay);
    // Sent after both saves, so a listener that reads the store finds the new day and time.
    EventManager::TriggerEvent(Events::UpdateTimeDailyRewand, &gameObject());
    setShown(imgItem, false);
    setShown(imgGeted, true);
    if (coin > 0) {
        Progress::addCoin(coin);
        EventManager::TriggerEvent(Events::StartCoinCollectEffect, &gameObject(),
                                   std::string("CoinTargetMainMenu"), std::to_string(coin));
        startCoroutine(closeAndRefresh(Events::ZoneCoinUpdate));
    }
    if (sheep > 0) {
        Progress::addSheep(sheep);
        EventManager::TriggerEvent(Events::AddSheepTextAction, &gameObject(),
                                   std::string("SheepTargetZoneFarm"), std::to_string(sheep));
        startCoroutine(closeAndRefresh(Events::ZoneSheepUIReload));
    }
}

// Hide comes at 0.4 s and the refresh at 1.2 s. Hide(1) destroys the dialog at about 1.4 s, so an
// item inside it still lives to send the refresh; a delay under 0.8 would end it first.
engine::Routine ItemDailiRewand::closeAndRefresh(const char* refreshEvent) {
    co_await engine::waitSeconds(0.4);
    if (dialog) dialog->Hide(1);
    co_await engine::waitSeconds(0.8);
    EventManager::TriggerEvent(refreshEvent, &gameObject());
}

}  // namespace game
