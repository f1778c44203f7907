#pragma once
// The desktop ad network: a banner strip drawn at the top or bottom of the screen, and a short on-screen
// rewarded "video" (a little animated meadow, a progress bar and a countdown) with a close button. Loads
// take `loadSeconds` of real time and fill with probability `fillRate` (drawn from the network's own
// generator, so the game's random sequence is untouched). A video watched to the end reports rewarded,
// then closed when the close button is tapped (or `autoCloseSeconds` after the end, when that is
// positive; headless engines use 1 s when the config sets none); closing early reports closed only.
// A desktop has no banner fill: banner loads fail with "No fill" unless `bannerFill` is on (the
// developer flag --fake-ads, or "ads.fakeBanners" in the config), which shows the strip to check its place.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/OverlayLabel.h"
#include "engine/platform/ScreenText.h"

namespace engine {

struct DesktopAdSettings {
    double fillRate = 1.0;        // 0..1
    double loadSeconds = 0.5;     // real seconds from a load to its notification
    double videoSeconds = 5.0;    // real seconds of "video"
    double autoCloseSeconds = 0;  // > 0: the end card closes itself after this long
    double rewardAmount = 1;
    bool bannerFill = false;  // banners fill at all (a developer's stand-in strip)
    uint64_t seed = 1;
};

class DesktopAdNetwork : public AdNetwork {
public:
    explicit DesktopAdNetwork(DesktopAdSettings settings = {});
    ~DesktopAdNetwork() override;

    void initialize(const std::string& appId) override;
    bool isInitialized() const override { return initialized_; }
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    RewardedVideo& rewardedVideo() override;
    void update(double realSeconds) override;
    void draw(Renderer& renderer) override;
    bool handleTap(Vec2 screen) override;
    bool isShowingFullScreen() const override;

    DesktopAdSettings& settings() { return settings_; }
    void setFillRate(double rate) { settings_.fillRate = rate; }
    // Loads asked of banners and videos so far.
    int bannerLoadCount() const { return bannerLoads_; }
    int videoLoadCount() const { return videoLoads_; }
    // The close button of the playing video, in screen pixels.
    static Rect closeButtonRect();
    // The banner strip at a position, in screen pixels.
    static Rect bannerRect(AdPosition position);
    // What the video's countdown reads now: "Reward in 3 s" while it plays, "Reward earned!" once it ran
    // to the end (in the current language), "" when no video is on screen.
    std::string videoCountdownText() const;
    // Every text the strip and the video show, with the room each has.
    static std::vector<ScreenLine> screenLines();

private:
    // The banner and the video it hands out are nested classes: they draw their fill with drawFill().
    class Banner;
    class Video;
    // A fill draw for one load.
    bool drawFill();

    DesktopAdSettings settings_;
    bool initialized_ = false;
    std::mt19937_64 rng_;
    std::vector<std::shared_ptr<Banner>> banners_;
    std::unique_ptr<Video> video_;
    int bannerLoads_ = 0, videoLoads_ = 0;
    OverlayLabel labels_[6];
};

}  // namespace engine
