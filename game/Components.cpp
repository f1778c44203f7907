// The one list that registers every game component type for content, and the reset of every
// process-wide value of the game.
#include "engine/object/TypeRegistry.h"
#include "game/Game.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/EventManager.h"
#include "game/core/ToastControl.h"
#include "game/level/MainScript.h"
#include "game/level/ShotBallMachine.h"
#include "game/level/WinPanel.h"
#include "game/services/AdManager.h"

namespace game {

void registerGame() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::TypeRegistry;
    // core
    TypeRegistry::ensure<EventManager>();
    TypeRegistry::ensure<DialogConfirmControl>();
    TypeRegistry::ensure<ToastControl>();
    // level
    TypeRegistry::ensure<MainScript>();
    TypeRegistry::ensure<ShotBallMachine>();
    TypeRegistry::ensure<WinPanel>();
    // services
    TypeRegistry::ensure<AdManager>();
}

void resetProcessState() {
    EventManager::instance.reset();
    Const::resetProcessState();
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    MainScript::resetProcessState();
    AdManager::instance.reset();
}

}  // namespace game
