#include "game/services/AdManager.h"

#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Config.h"

namespace game {

engine::Ref<AdManager> AdManager::instance;

AdManager& AdManager::Instance() {
    if (!instance) {
        engine::GameObject& go = engine::GameObject::create("_Ad Manager");
        engine::dontDestroyOnLoad(go);
        instance = &go.addComponent<AdManager>();
    }
    return *instance;
}

void AdManager::init() {
    engine::AdNetwork& network = engine::AdNetwork::current();
    if (network.isInitialized()) return;
    network.initialize(engine::Config::getString("ads.appId"));
}

void AdManager::showBanner(engine::AdPosition position) {
    ++bannerShows_;
    engine::Log::debug(std::string("ads: banner shown at the ") + (position == engine::AdPosition::Top ? "top" : "bottom"));
}

}  // namespace game
