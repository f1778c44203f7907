// The game's composition: every folder registers its own component types, in the order the folders
// stack; what joins two folders is wired here, above them all.
#include "game/Game.h"

#include "game/actors/ActorComponents.h"
#include "game/core/ButtonClick.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
#include "game/core/CoreComponents.h"
#include "game/core/EventManager.h"
#include "game/core/Sevice.h"
#include "game/level/LevelComponents.h"
#include "game/level/MainScript.h"
#include "game/meta/ButtonDailyRewand.h"
#include "game/meta/MapManager.h"
#include "game/meta/MetaComponents.h"
#include "game/services/AdManager.h"
#include "game/services/DialogApps.h"
#include "game/services/ServiceComponents.h"
#include "game/world/WorldComponents.h"

namespace game {

void registerGame() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreComponents();
    registerLevelComponents();
    registerActorComponents();
    registerWorldComponents();
    registerMetaComponents();
    registerServiceComponents();
    // The hub's "buttonMore" opens the promoted-apps dialog.
    ButtonClick::openMoreApps = [] { DialogApps::show(); };
}

void resetProcessState() {
    EventManager::instance.reset();
    Const::resetProcessState();
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    AdManager::instance.reset();
    MapManager::instance.reset();
    ButtonDailyRewand::autoShown = false;
    Sevice::isDialogRateShow = false;
}

}  // namespace game
