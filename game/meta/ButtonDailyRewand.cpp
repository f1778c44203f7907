/*
 * Keeps a badge in step with whether a daily claim is due, asking the dialog class about once per
 * second. A tap and the automatic opening share one path, onClick; the automatic one starts from
 * an UpdateTime event whose text is "loaded" and is held to one use by a static flag that all
 * instances share.
 */
#include "game/meta/ButtonDailyRewand.h"
#include "game/core/Events.h"

#include "engine/time/Time.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/meta/ObjectRefs.h"

namespace game {

bool ButtonDailyRewand::autoShown = false;

namespace {
// The number of days of the shipped dialog, for the badge when the scene's dialog has gone.
constexpr int kDefaultLastDay = 14;
}  // namespace

void ButtonDailyRewand::describe(engine::TypeInfo<ButtonDailyRewand>& t) {
    t.field("dialog", &ButtonDailyRewand::dialog)
        .field("badge", &ButtonDailyRewand::badge)
        .field("showWhenDue", &ButtonDailyRewand::showWhenDue);
    t.method("onClick", &ButtonDailyRewand::onClick);
}

int ButtonDailyRewand::lastDay() const { return dialog ? dialog->lastDay() : kDefaultLastDay; }

void ButtonDailyRewand::onClick() {
    // A dialog made here is kept in the field, so later taps show it again instead of creating
    // another.
    if (!dialog) {
        engine::GameObject* go = DialogConfirm::create(DialogDailyRewand::kTemplate);
        if (!go) return;
        dialog = go->getComponent<DialogDailyRewand>();
        if (!dialog) return;
    }
    dialog->Show();
}

void ButtonDailyRewand::onEnable() {
    EventManager::StartListening(Events::UpdateTime, this, &ButtonDailyRewand::UpdateTime);
}
void ButtonDailyRewand::onDisable() {
    EventManager::StopListening(Events::UpdateTime, this, &ButtonDailyRewand::UpdateTime);
}

void ButtonDailyRewand::update() {
    const double now = engine::Time::timeSinceLevelLoad();
    if (now < time) return;
    // The next whole second: a check at 3.4 sets 4.
    time = int(now) + 1;
    setShown(badge, DialogDailyRewand::isClaimDue(lastDay()));
}

void ButtonDailyRewand::UpdateTime(engine::GameObject*, const EventText& param, const EventText&) {
    if (param.value_or("") != "loaded" || !showWhenDue || autoShown) return;
    if (!DialogDailyRewand::isClaimDue(lastDay())) return;
    // Set only once a claim was found due, so a load with nothing due leaves the automatic opening
    // available for a later event.
    autoShown = true;
    onClick();
}

}  // namespace game
