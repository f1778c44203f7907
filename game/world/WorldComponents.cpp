/*
 * Makes the game's world components known to the engine's type registry and hooks the game into
 * the rope kit. One function does both: it calls ensure once for each component class, then leaves
 * a factory in a static member of Rope2D, which outlives the call. Ropes take their segments'
 * nodes from that factory, so this has to run before any rope is built.
 */
#include "game/world/WorldComponents.h"

#include "engine/kits/rope/Rope2D.h"
#include "engine/object/TypeRegistry.h"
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

void registerWorldComponents() {
    using engine::TypeRegistry;
    TypeRegistry::ensure<GlassItem>();
    TypeRegistry::ensure<GroupBox>();
    TypeRegistry::ensure<AudioShot>();
    TypeRegistry::ensure<ReleaseChild>();
    // Inside namespace game the bare name means game::Node2D, not the rope kit's
    // engine::kits::Node2D.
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
        // The component is returned as a reference to the kit's type, so game::Node2D must keep
        // deriving from engine::kits::Node2D. Without the explicit return type the lambda would
        // return a copy instead of the component attached to the object. It captures nothing, so
        // it stays valid after this function returns, and a repeated call just assigns an
        // equivalent factory.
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
}

}  // namespace game
