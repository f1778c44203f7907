/*
 * Makes the folder's component types known to the type registry in one call. Each type needs two
 * entries here, its header above and its ensure line below. What content can set or call on a type
 * is decided by that type's own describe, so a new field or method needs no change in this file.
 */
#include "game/core/CoreComponents.h"

#include "engine/object/TypeRegistry.h"
#include "game/core/AutoDestroy.h"
#include "game/core/BackClose.h"
#include "game/core/ButtonClick.h"
#include "game/core/ChangeIconLocation.h"
#include "game/core/ComicScreenManager.h"
#include "game/core/ComingSoon.h"
#include "game/core/DebugGamePlay.h"
#include "game/core/DestroyTimer.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/EventManager.h"
#include "game/core/ExitApp.h"
#include "game/core/ForceNext.h"
#include "game/core/GreenFade.h"
#include "game/core/GroundManager.h"
#include "game/core/HideOnStart.h"
#include "game/core/KeyBack.h"
#include "game/core/LanguageChanger.h"
#include "game/core/MoonManager.h"
#include "game/core/Moutain.h"
#include "game/core/MoutainManager.h"
#include "game/core/PlayerMainMenu.h"
#include "game/core/ReloadScene.h"
#include "game/core/SetText.h"
#include "game/core/ShowSceneName.h"
#include "game/core/SkeletonAnimUpdate.h"
#include "game/core/SpriteColorChange.h"
#include "game/core/StopEffect.h"
#include "game/core/TitleGameManager.h"
#include "game/core/ToastControl.h"
#include "game/core/TouchEffects.h"
#include "game/core/TutorialManager.h"

namespace game {

void registerCoreComponents() {
    using engine::TypeRegistry;
    TypeRegistry::ensure<EventManager>();
    // DialogConfirm and Toast look for this control and the next one by type on the objects they
    // create, and log a warning when one is absent.
    TypeRegistry::ensure<DialogConfirmControl>();
    TypeRegistry::ensure<ToastControl>();
    // Buttons reach this type from data by the name of its method, "Show", so renaming that in its
    // describe breaks the bindings.
    TypeRegistry::ensure<ComingSoon>();
    TypeRegistry::ensure<ComicScreenManager>();
    TypeRegistry::ensure<ButtonClick>();
    TypeRegistry::ensure<KeyBack>();
    // The open panels are kept in state shared by all BackClose components, so one update can
    // serve whichever panel is on top.
    TypeRegistry::ensure<BackClose>();
    TypeRegistry::ensure<ForceNext>();
    TypeRegistry::ensure<ReloadScene>();
    TypeRegistry::ensure<ExitApp>();
    // Registered without any build condition; it acts only in a scene where an object carries it.
    TypeRegistry::ensure<DebugGamePlay>();
    TypeRegistry::ensure<LanguageChanger>();
    TypeRegistry::ensure<AutoDestroy>();
    // Its describe exposes nothing, so content cannot change the delay; AutoDestroy above has a
    // `time` field for that.
    TypeRegistry::ensure<DestroyTimer>();
    TypeRegistry::ensure<StopEffect>();
    TypeRegistry::ensure<TouchEffects>();
    TypeRegistry::ensure<MoutainManager>();
    TypeRegistry::ensure<Moutain>();
    TypeRegistry::ensure<GroundManager>();
    TypeRegistry::ensure<MoonManager>();
    TypeRegistry::ensure<SpriteColorChange>();
    TypeRegistry::ensure<GreenFade>();
    TypeRegistry::ensure<PlayerMainMenu>();
    TypeRegistry::ensure<SkeletonAnimUpdate>();
    TypeRegistry::ensure<TitleGameManager>();
    TypeRegistry::ensure<ChangeIconLocation>();
    TypeRegistry::ensure<ShowSceneName>();
    TypeRegistry::ensure<HideOnStart>();
    TypeRegistry::ensure<SetText>();
    TypeRegistry::ensure<TutorialManager>();
}

}  // namespace game
