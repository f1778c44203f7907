/*
 * Turns the test's scripted outcomes into queued steps that update() runs in order. Each step
 * checks the state when it runs, not when it was scripted, so an outcome with nothing pending does
 * nothing.
 */
#include "engine/platform/FakeAdNetwork.h"

namespace engine {

std::shared_ptr<BannerView> FakeAdNetwork::createBanner(const std::string&, AdSize, AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->position = position;
    banners.push_back(b);
    return b;
}

void FakeAdNetwork::update(double) {
    // Runs every frame: moving a std::deque allocates, so an empty one is left alone.
    if (due_.empty()) return;
    auto due = std::move(due_);
    due_.clear();
    for (auto& fn : due) fn();
}

void FakeAdNetwork::completeBannerLoad(bool filled, size_t index) {
    if (banners.empty()) return;
    // An index past the end means the newest: with three banners, 1 picks the second, while 7 or
    // the default picks the third.
    auto b = banners[index < banners.size() ? index : banners.size() - 1];
    due_.push_back([b, filled] {
        if (!b->loading) return;
        b->loading = false;
        if (filled) {
            b->loaded = true;
            b->onAdLoaded.raise();
        } else {
            b->onAdFailedToLoad.raise("No fill");
        }
    });
}

void FakeAdNetwork::completeVideoLoad(bool filled) {
    due_.push_back([this, filled] {
        if (!video.loading) return;
        video.loading = false;
        if (filled) {
            video.loaded = true;
            video.onAdLoaded.raise();
        } else {
            video.onAdFailedToLoad.raise("No fill");
        }
    });
}

void FakeAdNetwork::finishVideo() {
    due_.push_back([this] {
        // The video stays playing, so a closeVideo() scripted after this still raises its close,
        // giving rewarded, then closed.
        if (video.playing) video.onAdRewarded.raise("Reward", 1);
    });
}

void FakeAdNetwork::closeVideo() {
    due_.push_back([this] {
        if (!video.playing) return;
        video.playing = false;
        video.onAdClosed.raise();
    });
}

}  // namespace engine
