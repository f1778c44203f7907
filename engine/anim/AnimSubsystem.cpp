/*
 * Holds plain pointers to registered players and advances them once per frame with both the scaled
 * and the real delta. The static calls reach the list through the running engine and do nothing
 * without one. Removal during the walk only blanks an entry, so the loop's indices stay valid
 * until the holes are erased at the end.
 */
#include "engine/anim/AnimSubsystem.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/time/Time.h"

namespace engine {

AnimSubsystem* AnimSubsystem::current() {
    return Engine::exists() ? Engine::current().subsystem<AnimSubsystem>() : nullptr;
}

void AnimSubsystem::add(Animated* a) {
    auto* s = current();
    if (!s || !a) return;
    // A repeated registration is ignored, so a player cannot advance twice in one frame.
    if (std::find(s->players_.begin(), s->players_.end(), a) == s->players_.end()) s->players_.push_back(a);
}

void AnimSubsystem::remove(Animated* a) {
    auto* s = current();
    if (!s) return;
    auto it = std::find(s->players_.begin(), s->players_.end(), a);
    if (it == s->players_.end()) return;
    // While walking, leave a hole and compact afterwards.
    if (s->walking_) *it = nullptr;
    else s->players_.erase(it);
}

void AnimSubsystem::animate() {
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    walking_ = true;
    // Players added during the walk start next frame.
    for (size_t i = 0, n = players_.size(); i < n; ++i)
        if (Animated* a = players_[i]) a->advanceAnimation(scaled, unscaled);
    walking_ = false;
    std::erase(players_, nullptr);
}

int AnimSubsystem::count() const {
    return int(std::count_if(players_.begin(), players_.end(), [](Animated* a) { return a != nullptr; }));
}

}  // namespace engine
