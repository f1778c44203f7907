/*
 * Simulates an ad network with timers and seeded random fills, and draws its ads with the game's
 * renderer. A load starts a countdown that update runs down; a random draw then decides between
 * loaded and failed, so load results come from the frame update and not from loadAd. The single
 * video goes from Idle through Loading, Loaded, Playing and EndCard back to Idle. Its reward is
 * raised on entering EndCard, and its close by a tap or the auto-close timer. Banners and video
 * share the network's settings and random generator.
 */
#include "engine/platform/DesktopAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Keeps a reference to its network, so loadAd and update need the network to be alive.
class DesktopAdNetwork::Banner : public BannerView {
public:
    Banner(DesktopAdNetwork& net, AdPosition pos) : net_(net), position(pos) {}
    // A call during a load restarts the countdown and counts as another load. loaded_ is left
    // alone, so an ad that arrived earlier stays visible while its replacement loads, and also if
    // that load fails.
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
        // The tolerance absorbs rounding: 1.0 second less ten steps of 0.1 leaves about 1.4e-16,
        // which counts as finished on the tenth step rather than an eleventh.
        if (remaining_ > 1e-9) return;
        // Cleared before the notifications so that a listener may call loadAd again; clearing it
        // afterwards would cancel that new load.
        loading_ = false;
        // Drawn whatever the setting: the video's fills stay the same draws with banners off or on.
        if (net_.drawFill() && net_.settings_.bannerFill) {
            loaded_ = true;
            onAdLoaded.raise();
        } else {
            onAdFailedToLoad.raise("No fill");
        }
    }
    // The two flags are independent, so a show() made before the load finishes takes effect as
    // soon as it does.
    bool isVisible() const { return loaded_ && shown_; }

private:
    DesktopAdNetwork& net_;
    bool loading_ = false, loaded_ = false, shown_ = false;
    double remaining_ = 0;

public:
    AdPosition position;
};

// The phase decides what timer means: seconds left of the load, of the video or, on the end card,
// until auto-close. One update makes at most one timed change of phase and does not carry time
// over: a 2 second step with 0.5 left to play enters EndCard with the full auto-close time.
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
    // Closing while Playing skips the reward, since that is raised only when the timer takes the
    // video to EndCard. A call in any other phase than these two is ignored, so a close is
    // reported once per showing.
    void close() {
        if (phase != Phase::Playing && phase != Phase::EndCard) return;
        // Idle is set first so that a listener can load the next video from within onAdClosed; in
        // any other phase loadAd would return without effect.
        phase = Phase::Idle;
        onAdClosed.raise();
    }
    void update(double dt) {
        switch (phase) {
            case Phase::Loading:
                timer -= dt;
                if (timer > 1e-9) return;
                if (net_.drawFill()) {
                    // Set before the notification so that a listener can call show() straight
                    // away, which requires Loaded.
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
                // Phase and timer are both set before the reward is raised, so a listener that
                // closes the video or asks for its state already finds the end card.
                timer = net_.settings_.autoCloseSeconds;
                onAdRewarded.raise("Reward", net_.settings_.rewardAmount);
                return;
            case Phase::EndCard:
                // Zero or less turns auto-close off: the end card then stays until the close
                // button is tapped.
                if (net_.settings_.autoCloseSeconds <= 0) return;
                timer -= dt;
                if (timer <= 1e-9) close();
                return;
            default: return;
        }
    }
    // 0..1 of the video played.
    double progress() const {
        // On the end card the timer counts towards auto-close, so it no longer says anything about
        // the video's length.
        if (phase == Phase::EndCard) return 1;
        // With a 30 second video and 12 seconds left this gives 1 - 12/30 = 0.6. The lower bound
        // avoids dividing by zero when the video length is set to 0.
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
// Defined here because deleting the Video through its unique_ptr needs the complete class, which
// this file defines.
DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::initialize(const std::string& appId) {
    if (initialized_) return;
    initialized_ = true;
    Log::info(appId.empty() ? "ads: initialised without an app id" : "ads: initialised");
}

bool DesktopAdNetwork::drawFill() {
    // The draw lies in [0, 1) and the comparison is strict, so a rate of 0 gives no fills and a
    // rate of 1 fills each time. Each call advances the generator, so an added or skipped call
    // shifts the later results for the same seed.
    double rate = std::clamp(settings_.fillRate, 0.0, 1.0);
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

// The new banner is neither loaded nor shown until the caller asks for both. The list shares
// ownership, but update drops a banner that is let go before it is visible, so hold the pointer
// until then.
std::shared_ptr<BannerView> DesktopAdNetwork::createBanner(const std::string&, AdSize, AdPosition position) {
    if (!initialized_) Log::debug("ads: a banner was created before the network was initialised");
    auto b = std::make_shared<Banner>(*this, position);
    banners_.push_back(b);
    return b;
}

RewardedVideo& DesktopAdNetwork::rewardedVideo() { return *video_; }

// Banners go before the video, which keeps the order of random draws repeatable for a given seed.
// In the clean-up, a use count of 1 means that the list holds the last reference; a hidden banner
// still held by the game stays.
void DesktopAdNetwork::update(double dt) {
    // Notifications may create new banners meanwhile (they start next frame): walk by index, without a copy
    // of the list, whose references would keep every banner looking held below.
    for (size_t i = 0, n = banners_.size(); i < n; ++i) banners_[i]->update(dt);
    // A banner nobody holds and nobody sees is dropped.
    std::erase_if(banners_,
                  [](const std::shared_ptr<Banner>& b) { return b.use_count() == 1 && !b->isVisible(); });
    video_->update(dt);
}

Rect DesktopAdNetwork::bannerRect(AdPosition position) {
    // A slim strip at the screen's edge: a phone's banner is a view of its own beside the game's picture, so
    // the stand-in keeps clear of the counters and buttons the game puts at the top and bottom.
    float h = 40;
    return position == AdPosition::Top
               ? Rect{0, 0, float(Renderer::kLogicalWidth), h}
               : Rect{0, float(Renderer::kLogicalHeight) - h, float(Renderer::kLogicalWidth), h};
}

// Used for both drawing and hit testing, so the button and its tap area move together.
Rect DesktopAdNetwork::closeButtonRect() { return Rect{float(Renderer::kLogicalWidth) - 104, 40, 72, 72}; }

bool DesktopAdNetwork::isShowingFullScreen() const {
    return video_->phase == Video::Phase::Playing || video_->phase == Video::Phase::EndCard;
}

// While the video covers the screen each tap is consumed, even outside the close button, so that
// none reaches the game underneath.
bool DesktopAdNetwork::handleTap(Vec2 screen) {
    if (!isShowingFullScreen()) return false;
    if (closeButtonRect().contains(screen)) video_->close();
    return true;
}

namespace {

// Builds a triangle fan: vertex 0 is the centre, vertices 1 to 40 are the rim, and each segment
// adds one triangle.
void fillCircle(Renderer& r, Vec2 c, float radius, Color color) {
    constexpr int kSegments = 40;
    Vertex v[kSegments + 1];
    int idx[kSegments * 3];
    v[0] = {c, color, {}};
    for (int i = 0; i < kSegments; ++i) {
        float a = float(i) / kSegments * 6.2831853f;
        v[i + 1] = {{c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, color, {}};
        idx[i * 3] = 0;
        idx[i * 3 + 1] = i + 1;
        // The modulo closes the circle: for i = 39 it gives 40 % 40 + 1 = 1, the first rim vertex,
        // instead of 41, which is past the array.
        idx[i * 3 + 2] = (i + 1) % kSegments + 1;
    }
    r.drawGeometry(nullptr, v, idx);
}

constexpr Color kInk{0.12f, 0.14f, 0.2f};
constexpr Color kGold{0.98f, 0.76f, 0.2f};
constexpr Color kCream{1.0f, 0.96f, 0.86f};

// The strip: a dark tag on the left, the line centred in the rest.
constexpr float kTagLeft = 12, kTagWidth = 110;
// The line starts at 12 + 110 + 12 = 134 and ends at 708, leaving 574 for the text, centred at
// 421.
constexpr float kLineLeft = kTagLeft + kTagWidth + 12, kLineRight = 708;
// The video's countdown pill.
constexpr float kPillWidth = 560;

constexpr ScreenLine kTag{"ads.standin.tag", 20, true, kTagWidth - 10};
constexpr ScreenLine kBanner{"ads.standin.banner", 20, true, kLineRight - kLineLeft};
constexpr ScreenLine kTitle{"ads.standin.video", 34, false, 660};
constexpr ScreenLine kRewardIn{"ads.standin.reward_in", 44, true, kPillWidth - 40, "88"};
constexpr ScreenLine kRewardEarned{"ads.standin.reward_earned", 44, true, kPillWidth - 40};
constexpr ScreenLine kCollect{"ads.standin.collect", 30, false, 660};
constexpr ScreenLine kNoReward{"ads.standin.no_reward", 30, false, 660};

}  // namespace

// Covers each ScreenLine that draw uses, so a newly added one belongs here too. The close button's
// "X" is a fixed text and is not listed.
std::vector<ScreenLine> DesktopAdNetwork::screenLines() {
    return {kTag, kBanner, kTitle, kRewardIn, kRewardEarned, kCollect, kNoReward};
}

std::string DesktopAdNetwork::videoCountdownText() const {
    if (video_->phase == Video::Phase::EndCard) return kRewardEarned.text();
    if (video_->phase != Video::Phase::Playing) return "";
    // Rounds up, so 4.2 seconds left reads 5. The small subtraction keeps a rounding leftover such
    // as 5.0000000001 from reading 6, and the minimum of 1 below means that 0 is not shown while
    // the video still plays.
    int left = int(std::ceil(std::max(0.0, video_->timer) - 1e-9));
    return kRewardIn.text(std::to_string(std::max(left, 1)));
}

// Paints from back to front: banners first, then the nearly opaque video page over them, with the
// close button last.
void DesktopAdNetwork::draw(Renderer& r) {
    // Only the newest visible banner per position shows, as one strip.
    for (auto pos : {AdPosition::Top, AdPosition::Bottom}) {
        bool any = false;
        for (auto& b : banners_) any = any || (b->isVisible() && b->position == pos);
        if (!any) continue;
        Rect strip = bannerRect(pos);
        r.fillRect(strip, kInk);
        r.fillRect(Rect{strip.x + 4, strip.y + 4, strip.width - 8, strip.height - 8}, kGold);
        r.fillRect(Rect{strip.x + kTagLeft, strip.y + 8, kTagWidth, strip.height - 16}, kInk);
        labels_[0].draw(r, kTag.text(), {strip.x + kTagLeft + kTagWidth / 2, strip.y + strip.height / 2},
                        kTag.size, kGold, kTag.bold);
        labels_[1].draw(r, kBanner.text(),
                        {strip.x + (kLineLeft + kLineRight) / 2, strip.y + strip.height / 2}, kBanner.size,
                        kInk, kBanner.bold);
    }
    if (!isShowingFullScreen()) return;
    const float w = float(Renderer::kLogicalWidth), h = float(Renderer::kLogicalHeight);
    const bool ended = video_->phase == Video::Phase::EndCard;
    const float p = float(video_->progress());
    r.fillRect(Rect{0, 0, w, h}, Color(0.05f, 0.06f, 0.1f, 0.97f));
    labels_[2].draw(r, kTitle.text(), {w / 2, 250}, kTitle.size, Color(0.75f, 0.78f, 0.85f), kTitle.bold);

    // The "video": a little meadow where the sun crosses the sky as it plays.
    const Rect screen{50, 320, w - 100, 480};
    r.fillRect(Rect{screen.x - 8, screen.y - 8, screen.width + 16, screen.height + 16},
               Color(0.2f, 0.22f, 0.3f));
    // The hills are circles much larger than the picture: the first has its centre 560 below the
    // panel's top and radius 300, so it spans 260 to 860 in a panel 480 high. The clip cuts off
    // the rest and must be undone by popClip before the progress bar is drawn.
    r.pushClip(screen);
    r.fillRect(screen, Color(0.45f, 0.76f, 0.96f));
    r.fillRect(Rect{screen.x, screen.y + 150, screen.width, 120}, Color(0.62f, 0.85f, 0.98f));
    // The sun moves along half a sine wave: 130 below the panel's top at the start, 70 at the
    // midpoint and 130 again at the end.
    fillCircle(r, {screen.x + 60 + (screen.width - 120) * p, screen.y + 130 - 60 * std::sin(p * 3.14159f)},
               46, kGold);
    fillCircle(r, {screen.x + 120, screen.y + 560}, 300, Color(0.42f, 0.75f, 0.33f));
    fillCircle(r, {screen.x + screen.width - 80, screen.y + 600}, 320, Color(0.35f, 0.68f, 0.28f));
    // A sheep hopping over the hills.
    float hop = std::abs(std::sin(p * 18.0f)) * 40;
    // The sine's argument runs from 0 to 18 over the video and each hop takes about 3.14 of it,
    // which makes nearly six hops of up to 40 units.
    Vec2 sheep{screen.x + 80 + (screen.width - 160) * p, screen.y + 330 - hop};
    fillCircle(r, {sheep.x, sheep.y}, 38, Color(0.97f, 0.97f, 0.95f));
    fillCircle(r, {sheep.x - 26, sheep.y + 4}, 26, Color(0.97f, 0.97f, 0.95f));
    fillCircle(r, {sheep.x + 26, sheep.y + 4}, 26, Color(0.97f, 0.97f, 0.95f));
    fillCircle(r, {sheep.x + 44, sheep.y - 12}, 18, Color(0.25f, 0.22f, 0.24f));
    r.fillRect(Rect{sheep.x - 24, sheep.y + 30, 10, 26}, Color(0.25f, 0.22f, 0.24f));
    r.fillRect(Rect{sheep.x + 14, sheep.y + 30, 10, 26}, Color(0.25f, 0.22f, 0.24f));
    r.popClip();

    // Progress and what the player gets for watching.
    const Rect bar{50, 840, w - 100, 22};
    r.fillRect(bar, Color(0.25f, 0.27f, 0.34f));
    r.fillRect(Rect{bar.x, bar.y, bar.width * p, bar.height}, kGold);
    const Rect pill{w / 2 - kPillWidth / 2, 910, kPillWidth, 96};
    r.fillRect(pill, ended ? Color(0.36f, 0.75f, 0.29f) : Color(0.2f, 0.22f, 0.3f));
    // Both pill texts use kRewardIn's size and weight, which holds as long as kRewardEarned
    // declares the same 44 and bold.
    labels_[3].draw(r, videoCountdownText(), {w / 2, pill.y + pill.height / 2}, kRewardIn.size,
                    ended ? Color::white() : kCream, kRewardIn.bold);
    const ScreenLine& hint = ended ? kCollect : kNoReward;
    labels_[4].draw(r, hint.text(), {w / 2, 1060}, hint.size, Color(0.75f, 0.78f, 0.85f), hint.bold);

    Rect c = closeButtonRect();
    // Grey while playing and cream on the end card, but the button takes taps in both phases.
    fillCircle(r, {c.x + c.width / 2, c.y + c.height / 2}, c.width / 2,
               ended ? kCream : Color(0.55f, 0.57f, 0.63f));
    labels_[5].draw(r, "X", {c.x + c.width / 2, c.y + c.height / 2}, 40, kInk);
}

}  // namespace engine
