/*
 * Plays clips on one object through a single ClipPlayer, so starting a clip replaces the one
 * before it. Enabling registers the component with AnimSubsystem, which then drives the player
 * each frame until disabling takes it out again.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

void Animation::describe(TypeInfo<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("unscaledTime", &Animation::unscaledTime);
    t.method("play", &Animation::playByName).method("stop", &Animation::stop);
}

// The default clip is compared first, so it wins over a listed clip of the same name.
AnimationClip* Animation::getClip(const std::string& name) const {
    if (clip && clip->name() == name) return clip.get();
    for (auto& c : clips)
        if (c && c->name() == name) return c.get();
    return nullptr;
}

bool Animation::play() {
    AnimationClip* c = clip ? clip.get() : (!clips.empty() ? clips.front().get() : nullptr);
    if (!c) return false;
    player_.play(c, gameObject());
    return true;
}

bool Animation::play(const std::string& name) {
    AnimationClip* c = getClip(name);
    if (!c) {
        Log::warning("anim: \"" + gameObject().name() + "\" has no clip \"" + name + "\"");
        return false;
    }
    player_.play(c, gameObject());
    return true;
}

bool Animation::isPlaying(const std::string& name) const {
    return player_.isPlaying() && player_.clip() && player_.clip()->name() == name;
}

void Animation::onEnable() {
    AnimSubsystem::add(this);
    // Automatic play needs `clip` itself; the fallback to the first listed clip applies only when
    // play() is called directly.
    if (playAutomatically && clip) play();
}

void Animation::onDisable() { AnimSubsystem::remove(this); }

void Animation::advanceAnimation(float scaledDelta, float unscaledDelta) {
    player_.advance(gameObject(), unscaledTime ? unscaledDelta : scaledDelta);
}

}  // namespace engine
