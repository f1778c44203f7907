#pragma once
// The interstitial slot. The game shows no interstitial ads: it requests nothing, shows nothing and never
// has an ad loaded. Kept so scenes that carry it load and its callers need no special case.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class PopUpAd : public engine::Behaviour {
public:
    void RequestInterstitial() {}
    void ShowInterstitial() {}
    bool isLoaded() const { return false; }

    static void describe(engine::TypeInfo<PopUpAd>& t) {
        t.method("RequestInterstitial", &PopUpAd::RequestInterstitial)
            .method("ShowInterstitial", &PopUpAd::ShowInterstitial);
    }
};

}  // namespace game
