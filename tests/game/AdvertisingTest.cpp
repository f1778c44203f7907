// The ad manager's banner and the rewarded video's events, on the scriptable ad network.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/core/Log.h"
#include "game/services/AdManager.h"
#include "game/services/PopUpAd.h"

using game::AdManager;

namespace {

class AdvertisingTest : public gametest::EconomyFixture {};

TEST_F(AdvertisingTest, ALoadedBannerIsOnlyShownAgainAtTheNextLevelStart) {
    AdManager::init();
    EXPECT_TRUE(ads->initialized);
    AdManager& ad = AdManager::Instance();
    EXPECT_EQ(&AdManager::Instance(), &ad);
    ad.showBanner(engine::AdPosition::Top);
    ASSERT_EQ(ads->banners.size(), 1u);
    EXPECT_EQ(ads->banners[0]->loadCount, 1);
    EXPECT_TRUE(ad._bannerRequested);
    ads->completeBannerLoad(true);
    h.runFrames(1);
    EXPECT_TRUE(ad._isLocked);
    EXPECT_TRUE(ads->banners[0]->isShown());

    engine::Log::clear();
    ad.showBanner(engine::AdPosition::Top);
    EXPECT_EQ(ads->banners.size(), 1u);
    EXPECT_EQ(ads->banners[0]->loadCount, 1);
    EXPECT_EQ(engine::Log::count("_locked : True"), 1);
}

TEST_F(AdvertisingTest, AFailedBannerRetriesOnceSilentlyAndTheNextLevelStartListensToTheRetry) {
    AdManager& ad = AdManager::Instance();
    ad.showBanner(engine::AdPosition::Top);
    ads->completeBannerLoad(false);
    h.runFrames(1);
    ASSERT_EQ(ads->banners.size(), 2u);  // the retry
    EXPECT_EQ(ads->banners[1]->loadCount, 1);
    EXPECT_FALSE(ad._isLocked);
    // The retry's own outcome changes no flag and makes no further retry.
    ads->completeBannerLoad(false, 1);
    h.runFrames(1);
    EXPECT_EQ(ads->banners.size(), 2u);
    // The next level start loads the retry view again, and this time hears it.
    ad.showBanner(engine::AdPosition::Top);
    EXPECT_EQ(ads->banners.size(), 2u);
    EXPECT_EQ(ads->banners[1]->loadCount, 2);
    ads->completeBannerLoad(true, 1);
    h.runFrames(1);
    EXPECT_TRUE(ad._isLocked);
}

TEST_F(AdvertisingTest, AWatchedVideoGivesOneSuccessThenAnEmptyFailEvenAfterTwoLoads) {
    listen("RewandSuccess");
    listen("RewandFail");
    auto* video = hub->gameObject().getComponent<game::RewandAd>();
    video->load();
    video->load();  // before anything loaded: the network's notifications are still heard once each
    ads->completeVideoLoad(true);
    h.runFrames(1);
    EXPECT_TRUE(ads->video.playing);
    EXPECT_EQ(ads->video.lastUnit, AdManager::RewandID());
    video->load();  // while it plays: nothing new
    ads->finishVideo();
    ads->closeVideo();
    h.runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"RewandSuccess ", "RewandFail "}));

    heard.clear();
    video->load();
    ads->completeVideoLoad(false);
    h.runFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"RewandFail Could not load the video"});

    // Closed early: no reward, only the close.
    heard.clear();
    video->load();
    ads->completeVideoLoad(true);
    h.runFrames(1);
    ads->closeVideo();
    h.runFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"RewandFail "});
}

TEST_F(AdvertisingTest, TheVideoHidesTheDoublingButtonWhenItStarts) {
    auto& btn = engine::GameObject::create("btnX2", &engine::GameObject::find("UICanvas")->transform());
    hub->gameObject().getComponent<game::RewandAd>()->load();
    ads->completeVideoLoad(true);
    h.runFrames(1);
    EXPECT_FALSE(btn.activeSelf());
}

TEST(PopUpAd, NeverHasAnAd) {
    game::PopUpAd popup;
    popup.RequestInterstitial();
    popup.ShowInterstitial();
    EXPECT_FALSE(popup.isLoaded());
}

}  // namespace
