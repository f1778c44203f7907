#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Config.h"

namespace game {

engine::Ref<AdManager> AdManager::instance;

AdManager& AdManager::Instance() {
    if (!instance) {
        engine::GameObject& go = engine::GameObject::create("_Ad Manager");
        instance = &go.addComponent<AdManager>();
    }
    return *instance;
}

std::string AdManager::AppID() { return engine::Config::getString("ads.appId"); }
std::string AdManager::BannerID() { return engine::Config::getString("ads.bannerId"); }
std::string AdManager::RewandID() { return engine::Config::getString("ads.rewardedId"); }

void AdManager::init() {
    engine::AdNetwork& network = engine::AdNetwork::current();
    if (!network.isInitialized()) network.initialize(AppID());
}

void AdManager::awake() {
    if (!requestBuilt_) {
        request = engine::AdRequest{};
        requestBuilt_ = true;
    }
    engine::dontDestroyOnLoad(gameObject());
}

void AdManager::RequestBanner(engine::AdPosition position) {
    _bannerView = engine::AdNetwork::current().createBanner(BannerID(), engine::AdSize::Banner, position);
    // A banner view shows itself as soon as it has loaded.
    _bannerView->show();
    _bannerRequested = true;
}

void AdManager::showBanner(engine::AdPosition position) {
    ++bannerShows_;
    if (_isLocked) {
        if (_bannerView) _bannerView->show();
        engine::Log::debug("_locked : True");
        return;
    }
    if (!_bannerRequested || !_bannerView) RequestBanner(position);
    _bannerView->loadAd(request);

    // The notifications go on the view that is current now; the handlers hold the manager by Ref because a
    // view may outlive it (tests end the engine with views in flight).
    engine::Ref<AdManager> self = this;
    _bannerView->onAdLoaded.add([self] {
        if (self) self->_isLocked = true;
    });
    _bannerView->onAdFailedToLoad.add([self, position](const std::string& reason) {
        if (!self) return;
        engine::Log::debug("ads: banner failed to load (" + reason + "), retrying once");
        self->_bannerRequested = false;
        self->_isLocked = false;
        // One silent retry: its view carries no notifications, so its outcome changes no flag; the next
        // level start loads it again and listens then.
        self->RequestBanner(position);
        self->_bannerView->loadAd(self->request);
    });
}

}  // namespace game
