/*
 * Tracks unwrapped playback time, poses the object from it and fires the events passed since the
 * last advance. The pose is set before the events, so called methods see the object as it looks in
 * this frame.
 */
#include "engine/anim/ClipPlayer.h"

#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

void ClipPlayer::play(AnimationClip* clip, GameObject& root, float speed) {
    clip_ = clip;
    ++generation_;
    time_ = 0;
    // Just below zero, so events at time 0 count as passed on the first advance.
    prev_ = -1e-9;
    speed_ = speed;
    playing_ = clip != nullptr;
    if (clip) clip->sample(root, 0);
}

void ClipPlayer::advance(GameObject& root, float delta) {
    AnimationClip* clip = clip_.get();
    if (!playing_ || !clip) return;
    const double from = prev_;
    time_ += double(delta) * speed_;
    if (clip->isOver(time_)) time_ = clip->length;
    prev_ = time_;
    clip->sample(root, clip->wrapTime(time_));
    std::vector<const ClipEvent*> due;
    clip->dueEvents(from, time_, due);
    // Cleared before the events fire, so an event that starts a clip again is not undone here.
    if (clip->isOver(time_)) playing_ = false;
    if (due.empty()) return;
    // Every play() raises the counter, so even a restart of the same clip is noticed.
    const uint64_t gen = generation_;
    Ref<GameObject> alive(&root);
    for (const ClipEvent* e : due) {
        if (!alive || alive->isDestroyRequested() || generation_ != gen) break;
        clip->fire(root, *e);
    }
}

}  // namespace engine
