/*
 * Makes the ad, dialog, leaderboard and sharing components known to the engine's type registry, so
 * that scene content can use them. There is no guard against a second run here: repeated calls
 * rely on ensure accepting a type that is already registered.
 */
#include "game/services/ServiceComponents.h"

#include "engine/object/TypeRegistry.h"
#include "game/core/Sevice.h"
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

namespace game {

// A component type added to this folder needs its own ensure line here, next to the include of its
// header.
void registerServiceComponents() {
    using engine::TypeRegistry;
    TypeRegistry::ensure<AdManager>();
    TypeRegistry::ensure<RewandAd>();
    TypeRegistry::ensure<PopUpAd>();
    // Declared in game/core, but registered together with the service types.
    TypeRegistry::ensure<Sevice>();
    TypeRegistry::ensure<DialogRate>();
    TypeRegistry::ensure<DialogRanking>();
    TypeRegistry::ensure<OpenLeaderboard>();
    TypeRegistry::ensure<PostScore>();
    TypeRegistry::ensure<LoadListAds>();
    TypeRegistry::ensure<DialogApps>();
    TypeRegistry::ensure<appaditem>();
    TypeRegistry::ensure<MainMenuAds>();
    TypeRegistry::ensure<SharePreview>();
    TypeRegistry::ensure<NativeScreenshotShare>();
    TypeRegistry::ensure<ServiceDialogs>();
}

}  // namespace game
