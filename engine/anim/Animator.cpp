/*
 * Maps state names to clips and plays them through one ClipPlayer, so entering a state cuts off
 * the previous one without a blend. AnimSubsystem drives the player from enable to disable, and
 * each enable starts the default state afresh.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

void Animator::describe(TypeInfo<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("unscaledTime", &Animator::unscaledTime);
    t.method("play", &Animator::playState).method("stopPlayback", &Animator::stopPlayback);
}

bool Animator::hasState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return true;
    return false;
}

void Animator::play(const std::string& stateName) {
    for (auto& s : states)
        if (s.name == stateName) {
            // Checked before anything changes, so a state without a clip leaves the current state
            // and its playback as they were. With duplicate names, the first entry decides.
            if (!s.clip) {
                Log::warning("anim: state \"" + stateName + "\" of \"" + gameObject().name() +
                             "\" has no clip");
                return;
            }
            current_ = stateName;
            player_.play(s.clip.get(), gameObject(), s.speed);
            return;
        }
    Log::warning("anim: \"" + gameObject().name() + "\" has no animator state \"" + stateName + "\"");
}

void Animator::onEnable() {
    AnimSubsystem::add(this);
    if (!defaultState.empty()) play(defaultState);
}

void Animator::onDisable() { AnimSubsystem::remove(this); }

void Animator::advanceAnimation(float scaledDelta, float unscaledDelta) {
    player_.advance(gameObject(), unscaledTime ? unscaledDelta : scaledDelta);
}

}  // namespace engine
