#pragma once
// The app's one advertising manager, created on first use and kept across scene loads. This holds what
// the level needs today (the top banner); the advertising work fills in the network calls.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/platform/AdNetwork.h"

namespace game {

class AdManager : public engine::Behaviour {
public:
    static engine::Ref<AdManager> instance;
    // The manager; made on a new persistent object "_Ad Manager" when there is none.
    static AdManager& Instance();

    // Starts the ad network with the app id ("ads.appId" in the config); later calls do nothing.
    void init();
    // Shows the banner at `position` (requested once, then only shown).
    void showBanner(engine::AdPosition position);
    // Banner shows asked for since the manager was made (diagnostics, tests).
    int bannerShowCount() const { return bannerShows_; }

    static void describe(engine::TypeInfo<AdManager>&) {}

private:
    int bannerShows_ = 0;
};

}  // namespace game
