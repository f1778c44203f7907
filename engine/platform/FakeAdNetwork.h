#pragma once
// A scriptable ad network for tests: loads wait until the test completes them, videos until the test
// finishes or closes them. Each completion raises the same notifications the real network would, at the
// next frame boundary (update).
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/AdNetwork.h"

namespace engine {

class FakeAdNetwork : public AdNetwork {
public:
    class Banner : public BannerView {
    public:
        void loadAd(const AdRequest&) override {
            ++loadCount;
            loading = true;
        }
        void show() override {
            shown = true;
            ++showCount;
        }
        void hide() override { shown = false; }
        bool isLoaded() const override { return loaded; }
        bool isShown() const override { return shown; }
        int loadCount = 0, showCount = 0;
        bool loading = false, loaded = false, shown = false;
        AdPosition position = AdPosition::Top;
    };
    class Video : public RewardedVideo {
    public:
        bool isLoaded() const override { return loaded; }
        void loadAd(const AdRequest&, const std::string& unit) override {
            ++loadCount;
            lastUnit = unit;
            loading = true;
        }
        void show() override {
            if (!loaded) return;
            loaded = false;
            playing = true;
            ++showCount;
        }
        int loadCount = 0, showCount = 0;
        bool loading = false, loaded = false, playing = false;
        std::string lastUnit;
    };

    void initialize(const std::string& appId) override {
        initialized = true;
        this->appId = appId;
    }
    bool isInitialized() const override { return initialized; }
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize, AdPosition position) override;
    RewardedVideo& rewardedVideo() override { return video; }
    void update(double) override;

    // Scripted outcomes, delivered at the next update: the newest banner's pending load, the video's load,
    // the end of the playing video (rewarded), its close.
    void completeBannerLoad(bool filled, size_t index = SIZE_MAX);
    void completeVideoLoad(bool filled);
    void finishVideo();
    void closeVideo();

    bool initialized = false;
    std::string appId;
    std::vector<std::shared_ptr<Banner>> banners;
    Video video;

private:
    std::deque<std::function<void()>> due_;
};

}  // namespace engine
