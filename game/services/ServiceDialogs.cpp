#include "game/services/ServiceDialogs.h"

#include "engine/platform/GameServices.h"
#include "game/core/DialogConfirm.h"
#include "game/core/Texts.h"
#include "game/services/DialogApps.h"
#include "game/services/DialogRanking.h"
#include "game/services/DialogRate.h"

namespace game {

namespace {
constexpr float kToastSeconds = 2.0f;
}

void ServiceDialogs::ShowRating() {
    // A rated game offers no dialog; the button still answers the tap.
    if (!DialogRate::ShowDialogRating()) Toast::show(tr("toast.thanks_rating"), kToastSeconds);
}

void ServiceDialogs::ShowRanking() {
    // The client is otherwise activated by the first level scene: from a fresh menu the ranking dialog's
    // sign-in would fail before the player has played a run.
    engine::GameServices& services = engine::GameServices::current();
    if (!services.isActivated()) services.activate(true);
    DialogRanking::show();
}

void ServiceDialogs::ShowApps() { DialogApps::show(); }

}  // namespace game
