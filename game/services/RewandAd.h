#pragma once
// The rewarded video, on the hub's object: load() asks the ad network for a video and plays it as soon as
// it has loaded. Its outcome reaches the game only as events on the bus, with no sender:
//   "RewandSuccess" ""                  the viewer earned the reward
//   "RewandFail"    "Could not load the video"  no video could be loaded (in the player's language)
//   "RewandFail"    ""                  the video was closed (also after a reward)
// A video watched to the end therefore gives "RewandSuccess" and then, when closed, "RewandFail" "".
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/platform/AdNetwork.h"

namespace game {

class RewandAd : public engine::Behaviour {
public:
    // The English text of "ads.fail_to_load" in the string tables.
    static inline const char* const kFailText = "Could not load the video";

    // The network's shared rewarded video, taken on the first load (not owned).
    engine::RewardedVideo* rewardBasedVideo = nullptr;

    // The rewarded video of the scene's hub (added to the hub's object when the scene left it out), or
    // null when the scene has no hub.
    static RewandAd* ofHub();

    // Requests a video and shows it once loaded; does nothing while a loaded video is waiting.
    void load();
    // Hides the doubling button ("btnX2") and plays the loaded video.
    void onShow();

    static void describe(engine::TypeInfo<RewandAd>& t) {
        t.method("load", &RewandAd::load).method("onShow", &RewandAd::onShow);
    }

private:
    bool listening_ = false;
};

}  // namespace game
