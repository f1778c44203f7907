/*
 * Hands this folder's component types to the engine's type registry, one ensure call per type, so
 * that content can use them. registerGame runs it once per process, after the core and level types
 * and before the world, meta and service types. What a type exposes comes from its own static
 * describe, so a new field or method goes there, while a new component class needs its include and
 * its own call here.
 */
#include "game/actors/ActorComponents.h"

#include "engine/object/TypeRegistry.h"
#include "game/actors/AutoDestroyZone.h"
#include "game/actors/BallonSheepMove.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/BladeControl.h"
#include "game/actors/Bomb.h"
#include "game/actors/BombDropper.h"
#include "game/actors/ButtonUpgradeControl.h"
#include "game/actors/Cannon.h"
#include "game/actors/CannonAutoShot.h"
#include "game/actors/DeathCloseUp.h"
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

namespace game {

void registerActorComponents() {
    using engine::TypeRegistry;
    TypeRegistry::ensure<Sheep>();
    TypeRegistry::ensure<AutoDestroyZone>();
    TypeRegistry::ensure<DestroyOutCamera>();
    TypeRegistry::ensure<BallonSheepMove>();
    TypeRegistry::ensure<HoleZoom>();
    TypeRegistry::ensure<DeathCloseUp>();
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
    // CannonBarrel gets no call of its own: it is the shared base of the two cannons, and both
    // bring in its fields through t.base in their describe.
    TypeRegistry::ensure<Cannon>();
    TypeRegistry::ensure<CannonAutoShot>();
    TypeRegistry::ensure<RandomAirCannon>();
}

}  // namespace game
