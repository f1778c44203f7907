/*
 * Hands the hub's component classes to the engine's type registry, one `ensure` call for each
 * class. Several of these classes have a static `describe` that names the fields and methods
 * content may set or bind, such as `levelMap` and `OnClick` of `PlayButton`. Nothing is created
 * here and no state is kept outside the registry.
 */
#include "game/meta/MetaComponents.h"

#include "engine/object/TypeRegistry.h"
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
#include "game/meta/LevelMap.h"
#include "game/meta/MapManager.h"
#include "game/meta/PlayButton.h"
#include "game/meta/SheepSpineImage.h"
#include "game/meta/SoundToggle.h"
#include "game/meta/SpriteGroup.h"
#include "game/meta/TropieZoneNotifition.h"
#include "game/meta/ZoneCoin.h"
#include "game/meta/ZoneLevel.h"
#include "game/meta/ZoneSheepUI.h"

namespace game {

// A new component of this folder needs two edits here: its header among the includes, because the
// class is passed as a template argument, and its own line below.
void registerMetaComponents() {
    using engine::TypeRegistry;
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
    TypeRegistry::ensure<LevelMap>();
    TypeRegistry::ensure<ItemTropy>();
    TypeRegistry::ensure<TropieZoneNotifition>();
}

}  // namespace game
