/*
 * Decides when the daily reward may be claimed and runs the dialog that offers it. Two stored
 * values drive it: the day to claim next and the time from which that claim is open, compared with
 * HubClock. A refresh about once per second turns them into the wait text and the visibility of
 * the buttons. A plain claim is handed to the list item of the stored day; a doubled one goes out
 * to the reward dialog and returns as the RewandX2Success event, which moves both values on and
 * closes this dialog.
 */
#include "game/meta/DialogDailyRewand.h"
#include "game/core/Events.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/PopupClips.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/meta/DialogRewandGold.h"
#include "game/meta/HubClock.h"
#include "game/meta/ObjectRefs.h"

namespace game {

void DialogDailyRewand::describe(engine::TypeInfo<DialogDailyRewand>& t) {
    using D = DialogDailyRewand;
    t.field("listItem", &D::listItem)
        .field("btnClaim", &D::btnClaim)
        .field("btnClaimX2", &D::btnClaimX2)
        .field("txtWait", &D::txtWait);
    t.method("Show", &D::Show)
        .method("Hide", &D::Hide)
        .method("OnRewandClick", &D::OnRewandClick)
        .method("OnRewandX2Click", &D::OnRewandX2Click)
        .method("OnCloseClick", &D::OnCloseClick);
}

// Gives -1 while the clock is not loaded, 0 when the wait is over and otherwise the seconds left.
// It is not a pure query, as an overlong wait is rewritten in the store.
long long DialogDailyRewand::secondsUntilClaim() {
    if (!HubClock::isLoaded()) return -1;
    auto next = engine::DateTime::parse(Progress::loadText(StoreKeys::TIME_DAILY_REWAND, "null"));
    if (!next) return 0;  // never claimed (or an unreadable value: it must not lock the reward for good)
    const engine::DateTime now = HubClock::now();
    const long long longest = Const::TIME_REWAND_DAY_PER_HOUR * 3600LL;
    const long long wait = next->secondsSince(now);
    if (wait > longest) {
        // A claim made on a clock that ran ahead (a server's date years off), or a clock set back since:
        // nobody waits more than a day from now, and the shorter wait is kept.
        engine::Log::warning("daily: the next claim was " + std::to_string(wait / 3600) +
                             " h away on the internet clock; it is a day from now");
        // Saved and not just returned: with the old time still stored, each later call would
        // answer a full day again and the countdown would stand still.
        Progress::saveText(StoreKeys::TIME_DAILY_REWAND, now.addSeconds(longest).toText());
        return longest;
    }
    return std::max<long long>(0, wait);
}

// Days count from 1, also the default when none is stored, and a stored day beyond lastDay means
// all are claimed. Comparing with exactly 0 also rules out the -1 of a clock that is not loaded.
bool DialogDailyRewand::isClaimDue(int lastDay) {
    return Progress::loadInt(StoreKeys::REWAND_DAY, 1) <= lastDay && secondsUntilClaim() == 0;
}

std::string DialogDailyRewand::waitText(long long seconds) {
    if (seconds < 0) return tr("daily.connecting");
    if (seconds == 0) return "";
    char buf[32];
    // 3725 seconds become 01:02:05; hours are not wrapped at 24.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return tr("daily.next_in", buf);
}

// An empty list gives 0, which refreshWait reads as all days claimed, since the stored day
// defaults to 1.
int DialogDailyRewand::lastDay() const {
    int last = 0;
    for (auto& item : listItem)
        if (item) last = std::max(last, item->getDay());
    return last;
}

void DialogDailyRewand::Show() {
    gameObject().setActive(true);
    playPopupClip(gameObject(), "DialogShow");
    refreshWait();
}

// Destroys the dialog instead of deactivating it; the delay leaves the object in place for the
// clip to play.
void DialogDailyRewand::Hide(float destroyDelay) {
    playPopupClip(gameObject(), "DialogHide");
    engine::destroy(&gameObject(), destroyDelay);
}

void DialogDailyRewand::onEnable() {
    EventManager::StartListening(Events::RewandX2Success, this, &DialogDailyRewand::RewandX2Success);
    doubledPaid_ = false;
    // No state computed by refreshWait equals -2, so the refresh below sets the buttons on each
    // enabling, whatever they showed before.
    waitState_ = -2;
    refreshWait();
}

void DialogDailyRewand::onDisable() {
    EventManager::StopListening(Events::RewandX2Success, this, &DialogDailyRewand::RewandX2Success);
}

void DialogDailyRewand::update() {
    const double now = engine::Time::timeSinceLevelLoad();
    if (now < time) return;
    time = int(now) + 1;
    refreshWait();
}

void DialogDailyRewand::refreshWait() {
    const long long wait = secondsUntilClaim();
    const bool allClaimed = Progress::loadInt(StoreKeys::REWAND_DAY, 1) > lastDay();
    // 2 is all claimed, -1 no clock yet, 1 waiting and 0 claimable. All claimed is tested first,
    // so it hides the buttons even when the wait is over.
    const int state = allClaimed ? 2 : wait < 0 ? -1 : wait > 0 ? 1 : 0;
    setText(txtWait, allClaimed ? tr("daily.all_claimed") : waitText(wait));
    // The buttons change only when the state does: the video hides the doubling button while it plays,
    // and a tick must not bring it back meanwhile.
    if (state == waitState_) return;
    waitState_ = state;
    setShown(btnClaim, state == 0);
    setShown(btnClaimX2, state == 0);
    if (txtWait) txtWait->gameObject().setActive(state != 0);
}

void DialogDailyRewand::OnRewandClick() {
    const int day = Progress::loadInt(StoreKeys::REWAND_DAY, 1);
    // A stored day past the last matches no item, and the tap then does nothing.
    for (auto& item : listItem)
        if (item && item->getDay() == day) item->onClick();
}

void DialogDailyRewand::OnRewandX2Click() {
    // Checked again at the tap, because the buttons follow the clock only about once per second.
    if (secondsUntilClaim() != 0) {
        Toast::show(waitText(secondsUntilClaim()), 2);
        return;
    }
    const int day = Progress::loadInt(StoreKeys::REWAND_DAY, 1);
    for (auto& item : listItem) {
        if (!item || item->getDay() != day) continue;
        // Coins take precedence: an item with 50 coins and 2 sheep offers only the coins. The
        // stored day and time stay as they are until RewandX2Success arrives.
        if (item->coin > 0) DialogConfirm::showRewandX2(DialogRewandGold::TYPE_GOLD, item->coin, 2);
        else if (item->sheep > 0) DialogConfirm::showRewandX2(DialogRewandGold::TYPE_SHEEP, item->sheep, 2);
    }
}

void DialogDailyRewand::RewandX2Success(engine::GameObject*, const EventText&, const EventText&) {
    // One video, one day: the dialog is on its way out after the first.
    if (doubledPaid_) return;
    doubledPaid_ = true;
    Progress::Batch batch;  // joins the reward dialog's grant, which raised this
    const int day = Progress::loadInt(StoreKeys::REWAND_DAY, 1);
    // The next wait is counted from this event, not from the tap that opened the offer.
    Progress::saveText(StoreKeys::TIME_DAILY_REWAND,
                       HubClock::now().addHours(Const::TIME_REWAND_DAY_PER_HOUR).toText());
    Progress::saveInt(StoreKeys::REWAND_DAY, day + 1);
    EventManager::TriggerEvent(Events::UpdateTimeDailyRewand, &gameObject());
    Hide(0.3f);
}

}  // namespace game
