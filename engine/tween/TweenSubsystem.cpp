#include "engine/tween/TweenSubsystem.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAccess.h"

namespace engine {

TweenSubsystem* TweenSubsystem::current() {
    return Engine::exists() ? Engine::current().subsystem<TweenSubsystem>() : nullptr;
}

Tween& TweenSubsystem::add(std::shared_ptr<Tween> t) {
    pending_.push_back(std::move(t));
    return *pending_.back();
}

void TweenSubsystem::animate() {
    // Tweens made during this pass (completion callbacks) wait for the next frame: the list is not
    // changed while it is walked.
    for (auto& t : pending_) active_.push_back(std::move(t));
    pending_.clear();
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
        auto t = active_[i];  // keeps it alive through its own callback
        if (t->isActive()) detail::TweenAccess::advance(*t, scaled, unscaled);
    }
    std::erase_if(active_, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

void TweenSubsystem::shutdown() {
    active_.clear();
    pending_.clear();
}

int TweenSubsystem::killAll(Object& target, bool complete) {
    int n = 0;
    // Copies: a completion callback may add or kill tweens.
    std::vector<std::shared_ptr<Tween>> all = active_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    for (auto& t : all)
        if (t->isActive() && detail::TweenAccess::targetOwnedBy(*t, target)) {
            t->kill(complete);
            ++n;
        }
    return n;
}

int TweenSubsystem::activeCount() const {
    int n = 0;
    for (auto& t : active_) n += t->isActive();
    for (auto& t : pending_) n += t->isActive();
    return n;
}

}  // namespace engine
