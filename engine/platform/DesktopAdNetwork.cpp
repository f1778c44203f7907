#include "engine/platform/DesktopAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

class DesktopAdNetwork::Banner : public BannerView {
public:
    Banner(DesktopAdNetwork& net, AdPosition pos) : net_(net), position(pos) {}
    void loadAd(const AdRequest&) override {
        ++net_.bannerLoads_;
        loading_ = true;
        remaining_ = net_.settings_.loadSeconds;
    }
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    bool isLoaded() const override { return loaded_; }
    bool isShown() const override { return shown_; }
    void update(double dt) {
        if (!loading_) return;
        remaining_ -= dt;
        if (remaining_ > 1e-9) return;
        loading_ = false;
        if (net_.drawFill()) {
            loaded_ = true;
            onAdLoaded.raise();
        } else {
            onAdFailedToLoad.raise("No fill");
        }
    }
    bool isVisible() const { return loaded_ && shown_; }

private:
    DesktopAdNetwork& net_;
    bool loading_ = false, loaded_ = false, shown_ = false;
    double remaining_ = 0;

public:
    AdPosition position;
};

class DesktopAdNetwork::Video : public RewardedVideo {
public:
    enum class Phase { Idle, Loading, Loaded, Playing, EndCard };
    explicit Video(DesktopAdNetwork& net) : net_(net) {}
    bool isLoaded() const override { return phase == Phase::Loaded; }
    void loadAd(const AdRequest&, const std::string&) override {
        // A load while one is under way, loaded or playing changes nothing.
        if (phase != Phase::Idle) return;
        ++net_.videoLoads_;
        phase = Phase::Loading;
        timer = net_.settings_.loadSeconds;
    }
    void show() override {
        if (phase != Phase::Loaded) return;
        phase = Phase::Playing;
        timer = net_.settings_.videoSeconds;
        Log::info("ads: rewarded video started");
    }
    void close() {
        if (phase != Phase::Playing && phase != Phase::EndCard) return;
        phase = Phase::Idle;
        onAdClosed.raise();
    }
    void update(double dt) {
        switch (phase) {
            case Phase::Loading:
                timer -= dt;
                if (timer > 1e-9) return;
                if (net_.drawFill()) {
                    phase = Phase::Loaded;
                    onAdLoaded.raise();
                } else {
                    phase = Phase::Idle;
                    onAdFailedToLoad.raise("No fill");
                }
                return;
            case Phase::Playing:
                timer -= dt;
                if (timer > 1e-9) return;
                phase = Phase::EndCard;
                timer = net_.settings_.autoCloseSeconds;
                onAdRewarded.raise("Reward", net_.settings_.rewardAmount);
                return;
            case Phase::EndCard:
                if (net_.settings_.autoCloseSeconds <= 0) return;
                timer -= dt;
                if (timer <= 1e-9) close();
                return;
            default: return;
        }
    }
    // 0..1 of the video played.
    double progress() const {
        if (phase == Phase::EndCard) return 1;
        double total = std::max(1e-6, net_.settings_.videoSeconds);
        return std::clamp(1.0 - timer / total, 0.0, 1.0);
    }
    Phase phase = Phase::Idle;
    double timer = 0;

private:
    DesktopAdNetwork& net_;
};

DesktopAdNetwork::DesktopAdNetwork(DesktopAdSettings settings)
    : settings_(settings), rng_(settings.seed), video_(std::make_unique<Video>(*this)) {}
DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::initialize(const std::string& appId) {
    if (initialized_) return;
    initialized_ = true;
    Log::info(appId.empty() ? "ads: initialised without an app id" : "ads: initialised");
}

bool DesktopAdNetwork::drawFill() {
    double rate = std::clamp(settings_.fillRate, 0.0, 1.0);
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

std::shared_ptr<BannerView> DesktopAdNetwork::createBanner(const std::string&, AdSize, AdPosition position) {
    if (!initialized_) Log::debug("ads: a banner was created before the network was initialised");
    auto b = std::make_shared<Banner>(*this, position);
    banners_.push_back(b);
    return b;
}

RewardedVideo& DesktopAdNetwork::rewardedVideo() { return *video_; }

void DesktopAdNetwork::update(double dt) {
    // Notifications may create new banners meanwhile (they start next frame): walk by index, without a copy
    // of the list, whose references would keep every banner looking held below.
    for (size_t i = 0, n = banners_.size(); i < n; ++i) banners_[i]->update(dt);
    // A banner nobody holds and nobody sees is dropped.
    std::erase_if(banners_, [](const std::shared_ptr<Banner>& b) { return b.use_count() == 1 && !b->isVisible(); });
    video_->update(dt);
}

Rect DesktopAdNetwork::bannerRect(AdPosition position) {
    // A standard 320×50 banner scaled to the view's width.
    float h = 112;
    return position == AdPosition::Top ? Rect{0, 0, float(Renderer::kLogicalWidth), h}
                                       : Rect{0, float(Renderer::kLogicalHeight) - h, float(Renderer::kLogicalWidth), h};
}

Rect DesktopAdNetwork::closeButtonRect() { return Rect{float(Renderer::kLogicalWidth) - 104, 40, 72, 72}; }

bool DesktopAdNetwork::isShowingFullScreen() const {
    return video_->phase == Video::Phase::Playing || video_->phase == Video::Phase::EndCard;
}

bool DesktopAdNetwork::handleTap(Vec2 screen) {
    if (!isShowingFullScreen()) return false;
    if (closeButtonRect().contains(screen)) video_->close();
    return true;
}

void DesktopAdNetwork::draw(Renderer& r) {
    // Only the newest visible banner per position shows, as one strip.
    for (auto pos : {AdPosition::Top, AdPosition::Bottom}) {
        bool any = false;
        for (auto& b : banners_) any = any || (b->isVisible() && b->position == pos);
        if (!any) continue;
        Rect strip = bannerRect(pos);
        r.fillRect(strip, Color(0.13f, 0.15f, 0.2f));
        r.fillRect(Rect{strip.x + 8, strip.y + 8, strip.width - 16, strip.height - 16}, Color(0.95f, 0.75f, 0.2f));
        r.fillRect(Rect{strip.x + 24, strip.y + 28, 120, strip.height - 56}, Color(0.13f, 0.15f, 0.2f));
    }
    if (!isShowingFullScreen()) return;
    const float w = float(Renderer::kLogicalWidth), h = float(Renderer::kLogicalHeight);
    r.fillRect(Rect{0, 0, w, h}, Color(0.05f, 0.05f, 0.08f, 0.96f));
    // The "video": a panel whose colour drifts as it plays, and a progress bar.
    float p = float(video_->progress());
    r.fillRect(Rect{60, h * 0.3f, w - 120, h * 0.3f}, Color(0.2f + 0.5f * p, 0.4f, 0.8f - 0.4f * p));
    r.fillRect(Rect{60, h * 0.7f, w - 120, 16}, Color(0.3f, 0.3f, 0.35f));
    r.fillRect(Rect{60, h * 0.7f, (w - 120) * p, 16}, Color(0.95f, 0.75f, 0.2f));
    Rect c = closeButtonRect();
    r.fillRect(c, Color(0.9f, 0.9f, 0.9f));
    r.drawLine({c.x + 16, c.y + 16}, {c.x + c.width - 16, c.y + c.height - 16}, Color(0.1f, 0.1f, 0.1f));
    r.drawLine({c.x + c.width - 16, c.y + 16}, {c.x + 16, c.y + c.height - 16}, Color(0.1f, 0.1f, 0.1f));
}

}  // namespace engine
