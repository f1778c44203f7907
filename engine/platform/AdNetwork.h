#pragma once
// The ad network as the game uses it: initialise with the app id, banner views (create, load, show, with
// loaded / failed-to-load notifications) and the shared rewarded video (is-loaded, load, show, with
// loaded / failed-to-load / rewarded / closed notifications). Notifications arrive on the main thread at
// a frame boundary, never inside the call that caused them. Listeners that refer to scene objects should
// hold them through Refs: a view outlives scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Renderer;

// A default ad request (the game builds one and reuses it).
struct AdRequest {};

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

// A list of listeners of one notification. Adding the same handler twice makes it run twice.
template <class... Args>
class AdSignal {
public:
    void add(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    void removeAll() { listeners_.clear(); }
    int count() const { return int(listeners_.size()); }
    // Runs every listener; listeners added meanwhile run from the next raise.
    void raise(Args... args) {
        auto copy = listeners_;
        for (auto& fn : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    // Shows the banner (at once if loaded, else as soon as it loads).
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isLoaded() const = 0;
    virtual bool isShown() const = 0;
    AdSignal<> onAdLoaded;
    AdSignal<std::string> onAdFailedToLoad;  // the reason, e.g. "No fill"
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool isLoaded() const = 0;
    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    // Plays the loaded video; does nothing when none is loaded.
    virtual void show() = 0;
    AdSignal<> onAdLoaded;
    AdSignal<std::string> onAdFailedToLoad;
    AdSignal<std::string, double> onAdRewarded;  // reward type and amount
    AdSignal<> onAdClosed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual bool isInitialized() const = 0;
    // A new banner view for the unit, size and position; the network keeps it alive while it is shown.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // The shared rewarded-video object (the same one on every call).
    virtual RewardedVideo& rewardedVideo() = 0;

    // Advances timers and delivers notifications; the engine calls it each frame with real seconds.
    virtual void update(double realSeconds) { (void)realSeconds; }
    // Draws banners and the playing video in screen pixels (desktop only).
    virtual void draw(Renderer& renderer) { (void)renderer; }
    // A tap at a screen position; true when the ad took it (a video covers the whole screen).
    virtual bool handleTap(Vec2 screen) {
        (void)screen;
        return false;
    }
    // True while a video covers the screen.
    virtual bool isShowingFullScreen() const { return false; }

    // The network of the running engine.
    static AdNetwork& current();
    // Replaces it (tests); the engine owns it. Null restores the default.
    static void install(std::unique_ptr<AdNetwork> network);
};

}  // namespace engine
