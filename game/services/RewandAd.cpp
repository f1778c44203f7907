#include "game/services/RewandAd.h"
#include "game/core/Events.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/core/EventManager.h"
#include "game/core/Hub.h"
#include "game/core/Texts.h"
#include "game/services/AdManager.h"

namespace game {

RewandAd* RewandAd::ofHub() {
    engine::GameObject* hubObj = hubObject();
    if (!hubObj) return nullptr;
    engine::GameObject& hub = *hubObj;
    if (auto* ad = hub.getComponent<RewandAd>()) return ad;
    engine::Log::warning("ads: the hub \"" + hub.name() + "\" carries no RewandAd; one is added");
    return &hub.addComponent<RewandAd>();
}

void RewandAd::load() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) return;
    rewardBasedVideo = &engine::AdNetwork::current().rewardedVideo();
    if (!listening_) {
        // Once per component, so each network notification raises its event once however often load is
        // called. The video outlives this component (it is the network's): the handlers hold it by Ref
        // and fall silent when the hub's scene is gone.
        listening_ = true;
        engine::Ref<RewandAd> self = this;
        rewardBasedVideo->onAdLoaded.add([self] {
            if (self) self->onShow();
        });
        rewardBasedVideo->onAdFailedToLoad.add([self](const std::string&) {
            if (self) EventManager::TriggerEvent(Events::RewandFail, nullptr, tr("ads.fail_to_load"));
        });
        rewardBasedVideo->onAdRewarded.add([self](const std::string&, double) {
            if (self) EventManager::TriggerEvent(Events::RewandSuccess, nullptr, std::string());
        });
        rewardBasedVideo->onAdClosed.add([self] {
            if (self) EventManager::TriggerEvent(Events::RewandFail, nullptr, std::string());
        });
    }
    rewardBasedVideo->loadAd(engine::AdRequest{}, AdManager::RewandID());
}

void RewandAd::onShow() {
    if (engine::GameObject* x2 = engine::GameObject::find("btnX2")) x2->setActive(false);
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

}  // namespace game
