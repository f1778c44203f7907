#include "game/services/AdManager.h"

#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/SceneManager.h"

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

void AdManager::showBanner(engine::AdPosition position) {
    ++bannerShows_;
    engine::Log::debug(std::string("ads: banner shown at the ") + (position == engine::AdPosition::Top ? "top" : "bottom"));
}

}  // namespace game
