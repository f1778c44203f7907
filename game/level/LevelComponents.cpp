/*
 * Hands the level folder's behaviours to the engine's type registry in one call, so that scene
 * content can use them.
 */
#include "game/level/LevelComponents.h"

#include "engine/object/TypeRegistry.h"
#include "game/level/DialogStartLevel.h"
#include "game/level/LoadingScene.h"
#include "game/level/MainScript.h"
#include "game/level/PassFlash.h"
#include "game/level/ShotBallMachine.h"
#include "game/level/StarWinPanelChange.h"
#include "game/level/StartManager.h"
#include "game/level/WinPanel.h"

namespace game {

void registerLevelComponents() {
    using engine::TypeRegistry;
    // A component type added to this folder needs its own line here, and its header above, before
    // content can use it.
    TypeRegistry::ensure<MainScript>();
    TypeRegistry::ensure<LoadingScene>();
    TypeRegistry::ensure<ShotBallMachine>();
    TypeRegistry::ensure<WinPanel>();
    TypeRegistry::ensure<PassFlash>();
    TypeRegistry::ensure<StarWinPanelChange>();
    TypeRegistry::ensure<StartManager>();
    TypeRegistry::ensure<DialogStartLevel>();
}

}  // namespace game
