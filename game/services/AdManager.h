#pragma once
// The app's one advertising manager, created on first use and kept across scene loads: it starts the ad
// network and keeps the top banner. The banner is requested when a level starts; once one has loaded,
// later level starts only show it again.
#include <memory>
#include <string>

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

    // The ad-network ids of this build (config "ads.appId", "ads.bannerId", "ads.rewardedId").
    static std::string AppID();
    static std::string BannerID();
    static std::string RewandID();

    // Starts the ad network with the app id. The hub calls it on its first frame; later calls do nothing.
    static void init();

    // A new banner view of the banner unit at `position`; it becomes the current view.
    void RequestBanner(engine::AdPosition position);
    // Loads the banner at `position` once, then only shows it (and logs "_locked : True").
    void showBanner(engine::AdPosition position);

    // The default request, built once and reused for every banner load.
    engine::AdRequest request;
    // The current banner view (may be none), a load was asked of it, and a banner has loaded.
    std::shared_ptr<engine::BannerView> _bannerView;
    bool _bannerRequested = false;
    bool _isLocked = false;

    // Banner shows asked for since the manager was made (diagnostics, tests).
    int bannerShowCount() const { return bannerShows_; }

    void awake() override;

    static void describe(engine::TypeInfo<AdManager>&) {}

private:
    void loadBanner();
    int bannerShows_ = 0;
    bool requestBuilt_ = false;
};

}  // namespace game
