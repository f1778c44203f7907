// The one list that registers every game component type for content, and the reset of every
// process-wide value of the game.
#include "engine/kits/rope/Rope2D.h"
#include "engine/object/TypeRegistry.h"
#include "game/Game.h"
#include "game/actors/AutoDestroyZone.h"
#include "game/actors/BallonSheepMove.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/BladeControl.h"
#include "game/actors/Bomb.h"
#include "game/actors/BombDropper.h"
#include "game/actors/ButtonUpgradeControl.h"
#include "game/actors/Cannon.h"
#include "game/actors/CannonAutoShot.h"
#include "game/actors/DestroyOutCamera.h"
#include "game/actors/DialogUpgrade.h"
#include "game/actors/HoleZoom.h"
#include "game/actors/MaceControl.h"
#include "game/actors/MaceHead.h"
#include "game/actors/RandomAirCannon.h"
#include "game/actors/Rocket.h"
#include "game/actors/SawBullet.h"
#include "game/actors/SawBulletControl.h"
#include "game/actors/SawMachine.h"
#include "game/actors/Sheep.h"
#include "game/actors/SmartBomb.h"
#include "game/actors/SwitchRocket.h"
#include "game/actors/Weapon.h"
#include "game/actors/WeaponItem.h"
#include "game/core/AutoDestroy.h"
#include "game/core/BackClose.h"
#include "game/core/ButtonClick.h"
#include "game/core/ChangeIconLocation.h"
#include "game/core/ComicScreenManager.h"
#include "game/core/ComingSoon.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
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
#include "game/core/LoadingScene.h"
#include "game/core/MoonManager.h"
#include "game/core/Moutain.h"
#include "game/core/MoutainManager.h"
#include "game/core/PlayerMainMenu.h"
#include "game/core/ReloadScene.h"
#include "game/core/SetText.h"
#include "game/core/Sevice.h"
#include "game/core/ShowSceneName.h"
#include "game/core/SkeletonAnimUpdate.h"
#include "game/core/SpriteColorChange.h"
#include "game/core/StopEffect.h"
#include "game/core/TitleGameManager.h"
#include "game/core/ToastControl.h"
#include "game/core/TouchEffects.h"
#include "game/core/TutorialManager.h"
#include "game/level/DialogStartLevel.h"
#include "game/level/MainScript.h"
#include "game/level/PassFlash.h"
#include "game/level/ShotBallMachine.h"
#include "game/level/StarWinPanelChange.h"
#include "game/level/StartManager.h"
#include "game/level/WinPanel.h"
#include "game/meta/ButtonDailyRewand.h"
#include "game/meta/ButtonFarm.h"
#include "game/meta/CoinEffects.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/DialogFarm.h"
#include "game/meta/DialogRewandGold.h"
#include "game/meta/DialogRewandTime.h"
#include "game/meta/DialogTropile.h"
#include "game/meta/ItemDailiRewand.h"
#include "game/meta/ItemSheepFarm.h"
#include "game/meta/ItemTropy.h"
#include "game/meta/MapManager.h"
#include "game/meta/PlayButton.h"
#include "game/meta/SheepSpineImage.h"
#include "game/meta/SoundToggle.h"
#include "game/meta/SpriteGroup.h"
#include "game/meta/TropieZoneNotifition.h"
#include "game/meta/ZoneCoin.h"
#include "game/meta/ZoneLevel.h"
#include "game/meta/ZoneSheepUI.h"
#include "game/services/AdManager.h"
#include "game/services/DialogApps.h"
#include "game/services/DialogRanking.h"
#include "game/services/DialogRate.h"
#include "game/services/LoadListAds.h"
#include "game/services/MainMenuAds.h"
#include "game/services/NativeScreenshotShare.h"
#include "game/services/OpenLeaderboard.h"
#include "game/services/PopUpAd.h"
#include "game/services/PostScore.h"
#include "game/services/RewandAd.h"
#include "game/services/ServiceDialogs.h"
#include "game/services/SharePreview.h"
#include "game/services/appaditem.h"
#include "game/world/AppleBag.h"
#include "game/world/AudioShot.h"
#include "game/world/AutoHingeJoin.h"
#include "game/world/BoatManager.h"
#include "game/world/ChestManager.h"
#include "game/world/CoinGamePanel.h"
#include "game/world/FireControl.h"
#include "game/world/FireStone.h"
#include "game/world/Funstions.h"
#include "game/world/GlassItem.h"
#include "game/world/Grass.h"
#include "game/world/GroupBox.h"
#include "game/world/HammerTrap.h"
#include "game/world/LightAlert.h"
#include "game/world/LightRoadManager.h"
#include "game/world/LockDoor.h"
#include "game/world/MoveWheel.h"
#include "game/world/Node2D.h"
#include "game/world/NodeRopeManager.h"
#include "game/world/PiceceSidler2dRandomDestoyr.h"
#include "game/world/ReleaseChild.h"
#include "game/world/RotateItem.h"
#include "game/world/Slicer2DManager.h"
#include "game/world/StarItem.h"
#include "game/world/SwitchHammer.h"
#include "game/world/SwitchHinge.h"
#include "game/world/SwitchSaw.h"
#include "game/world/TreasureManager.h"
#include "game/world/hingeJoinMotoManager.h"

namespace game {

// Sets up the game's side of the engine for the whole process, and separately puts the game's
// static state back to its starting values. The first function enters the component types into the
// type registry and installs two hooks: one through which the rope kit builds the game's own
// nodes, and one through which a button opens the promoted-apps dialog. It does its work once per
// process and comes before the engine is made, as in the shared headless engine. The second
// function can run as often as a fresh start is needed and leaves the registrations and hooks in
// place.
void registerGame() {
    // The flag is local to this function, so resetProcessState() cannot reach it: types registered
    // once stay registered across every reset. It is a plain bool, so the check and the set below
    // are not one atomic step, and first calls must not come from two threads at once.
    // headlessEngine() meets this by calling from inside a static's initializer, which the
    // language runs only once.
    static bool done = false;
    if (done) return;
    // Set before the list rather than after it, so a call that arrives while the list is still
    // running returns at once instead of starting it again.
    done = true;
    using engine::TypeRegistry;
    // core
    TypeRegistry::ensure<EventManager>();
    // Each entry names its class as a template argument, so a class that is renamed or removed
    // stops the build here. A new component needs both its include above and a line in the
    // matching group; the groups mostly follow the folders under game/.
    TypeRegistry::ensure<DialogConfirmControl>();
    TypeRegistry::ensure<ToastControl>();
    TypeRegistry::ensure<ComingSoon>();
    TypeRegistry::ensure<ComicScreenManager>();
    TypeRegistry::ensure<LoadingScene>();
    // Registered like the others, but this class also takes a hook at the end of the function,
    // openMoreApps, which is a static member and so is shared by all buttons.
    TypeRegistry::ensure<ButtonClick>();
    TypeRegistry::ensure<KeyBack>();
    TypeRegistry::ensure<BackClose>();
    TypeRegistry::ensure<ForceNext>();
    TypeRegistry::ensure<ReloadScene>();
    TypeRegistry::ensure<ExitApp>();
    TypeRegistry::ensure<DebugGamePlay>();
    TypeRegistry::ensure<LanguageChanger>();
    TypeRegistry::ensure<AutoDestroy>();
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
    // level
    TypeRegistry::ensure<MainScript>();
    TypeRegistry::ensure<ShotBallMachine>();
    TypeRegistry::ensure<WinPanel>();
    TypeRegistry::ensure<PassFlash>();
    TypeRegistry::ensure<StarWinPanelChange>();
    TypeRegistry::ensure<StartManager>();
    TypeRegistry::ensure<DialogStartLevel>();
    // actors
    TypeRegistry::ensure<Sheep>();
    TypeRegistry::ensure<AutoDestroyZone>();
    TypeRegistry::ensure<DestroyOutCamera>();
    TypeRegistry::ensure<BallonSheepMove>();
    TypeRegistry::ensure<HoleZoom>();
    TypeRegistry::ensure<BalloonEvil>();
    TypeRegistry::ensure<Bomb>();
    TypeRegistry::ensure<SmartBomb>();
    TypeRegistry::ensure<Weapon>();
    TypeRegistry::ensure<SawMachine>();
    TypeRegistry::ensure<BladeControl>();
    TypeRegistry::ensure<SawBulletControl>();
    TypeRegistry::ensure<SawBullet>();
    TypeRegistry::ensure<MaceControl>();
    TypeRegistry::ensure<MaceHead>();
    TypeRegistry::ensure<BombDropper>();
    TypeRegistry::ensure<WeaponItem>();
    TypeRegistry::ensure<DialogUpgrade>();
    TypeRegistry::ensure<ButtonUpgradeControl>();
    TypeRegistry::ensure<Rocket>();
    TypeRegistry::ensure<SwitchRocket>();
    TypeRegistry::ensure<Cannon>();
    TypeRegistry::ensure<CannonAutoShot>();
    TypeRegistry::ensure<RandomAirCannon>();
    // world
    TypeRegistry::ensure<GlassItem>();
    TypeRegistry::ensure<GroupBox>();
    TypeRegistry::ensure<AudioShot>();
    TypeRegistry::ensure<ReleaseChild>();
    TypeRegistry::ensure<Node2D>();
    TypeRegistry::ensure<NodeRopeManager>();
    TypeRegistry::ensure<PiceceSidler2dRandomDestoyr>();
    TypeRegistry::ensure<Slicer2DManager>();
    TypeRegistry::ensure<Funstions>();
    TypeRegistry::ensure<FireControl>();
    TypeRegistry::ensure<FireStone>();
    TypeRegistry::ensure<Grass>();
    // Segments the rope kit builds get the game's node, which snaps on hard contacts.
    engine::kits::Rope2D::nodeFactory = [](engine::GameObject& go) -> engine::kits::Node2D& {
        // Inside namespace game the bare name Node2D means the game's class; the kit's has to be
        // written engine::kits::Node2D, as in the return type. The result is returned as a
        // reference to the kit's type, so the game's class must remain usable as one, or this line
        // stops compiling. The component is added to the object passed in and only a reference
        // goes back. The lambda captures nothing, so it stays valid after this function has
        // returned. The factory is static: one assignment serves the whole process, but only for
        // segments built after it.
        return go.addComponent<Node2D>();
    };
    TypeRegistry::ensure<TreasureManager>();
    TypeRegistry::ensure<ChestManager>();
    TypeRegistry::ensure<AppleBag>();
    TypeRegistry::ensure<StarItem>();
    TypeRegistry::ensure<CoinGamePanel>();
    TypeRegistry::ensure<HammerTrap>();
    TypeRegistry::ensure<SwitchHammer>();
    TypeRegistry::ensure<SwitchHinge>();
    TypeRegistry::ensure<SwitchSaw>();
    TypeRegistry::ensure<LightAlert>();
    TypeRegistry::ensure<LightRoadManager>();
    TypeRegistry::ensure<MoveWheel>();
    TypeRegistry::ensure<BoatManager>();
    TypeRegistry::ensure<RotateItem>();
    TypeRegistry::ensure<AutoHingeJoin>();
    TypeRegistry::ensure<hingeJoinMotoManager>();
    TypeRegistry::ensure<LockDoor>();
    // meta
    TypeRegistry::ensure<MapManager>();
    TypeRegistry::ensure<ItemSheepFarm>();
    TypeRegistry::ensure<DialogFarm>();
    TypeRegistry::ensure<DialogRewandTime>();
    TypeRegistry::ensure<SheepSpineImage>();
    TypeRegistry::ensure<DialogRewandGold>();
    TypeRegistry::ensure<ItemDailiRewand>();
    TypeRegistry::ensure<DialogDailyRewand>();
    TypeRegistry::ensure<ButtonDailyRewand>();
    TypeRegistry::ensure<ButtonFarm>();
    TypeRegistry::ensure<CoinEffects>();
    TypeRegistry::ensure<SpriteGroup>();
    TypeRegistry::ensure<ZoneCoin>();
    TypeRegistry::ensure<ZoneSheepUI>();
    TypeRegistry::ensure<ZoneLevel>();
    TypeRegistry::ensure<PlayButton>();
    TypeRegistry::ensure<SoundToggle>();
    TypeRegistry::ensure<DialogTropile>();
    TypeRegistry::ensure<ItemTropy>();
    TypeRegistry::ensure<TropieZoneNotifition>();
    // services
    TypeRegistry::ensure<AdManager>();
    TypeRegistry::ensure<RewandAd>();
    TypeRegistry::ensure<PopUpAd>();
    // The header of this one lies in game/core, although it is registered with the services.
    TypeRegistry::ensure<Sevice>();
    TypeRegistry::ensure<DialogRate>();
    TypeRegistry::ensure<DialogRanking>();
    TypeRegistry::ensure<OpenLeaderboard>();
    TypeRegistry::ensure<PostScore>();
    TypeRegistry::ensure<LoadListAds>();
    // This class is used twice here: registered as a component, and called through its static
    // show() by the hook at the end. The hook lets the button class hold just a callable, with the
    // link to this dialog made in this function.
    TypeRegistry::ensure<DialogApps>();
    TypeRegistry::ensure<appaditem>();
    TypeRegistry::ensure<MainMenuAds>();
    TypeRegistry::ensure<SharePreview>();
    TypeRegistry::ensure<NativeScreenshotShare>();
    TypeRegistry::ensure<ServiceDialogs>();
    // The hub's "buttonMore" opens the promoted-apps dialog.
    ButtonClick::openMoreApps = [] { DialogApps::show(); };
}

// Statics outlive a scene change, so without this a run would depend on the one before it. The
// scene harness calls it ahead of loading each input, after the previous input ended in an empty
// scene. For example, if one input left autoShown true, the next would start with true, and the
// same bytes could behave differently depending on what ran earlier. A new static that scenes can
// change needs a line here or in one of the class resets called below.
void resetProcessState() {
    // This clears the static handle, as is done below for AdManager and MapManager, so the next
    // scene does not start with one left by the last.
    EventManager::instance.reset();
    // Const and MainScript reset their own statics, so a value added to either belongs in its
    // resetProcessState(). The other classes are cleared member by member from here, which needs
    // those members to be accessible.
    Const::resetProcessState();
    // Only the flag changes; no dialog is closed by this line. It therefore fits a moment when the
    // old scene has already been replaced, since a dialog still on screen would no longer be
    // counted as showing.
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    MainScript::resetProcessState();
    AdManager::instance.reset();
    MapManager::instance.reset();
    // False is the state before any automatic showing, so the next run begins as a newly started
    // process does in this respect.
    ButtonDailyRewand::autoShown = false;
    // Kept apart from the confirm dialog's flag above: each records its own dialog, so both have
    // to be cleared.
    Sevice::isDialogRateShow = false;
}

}  // namespace game
