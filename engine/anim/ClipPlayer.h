#pragma once
// ClipPlayer: the playback state of one clip on one object, shared by Animation and Animator.
#include <cstdint>

#include "engine/anim/AnimationClip.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;

class ClipPlayer {
public:
    // Starts `clip` from its first frame and poses the object at once (events at time 0 fire on the next
    // advance).
    void play(AnimationClip* clip, GameObject& root, float speed = 1);
    // Stops where it is; the pose stays.
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && clip_; }
    AnimationClip* clip() const { return clip_.get(); }
    double time() const { return time_; }
    // Advances by `delta` seconds, poses `root` and fires the events passed. An event may destroy the
    // object or start another clip: the rest of the old clip's events are then dropped.
    void advance(GameObject& root, float delta);

private:
    Ref<AnimationClip> clip_;
    double time_ = 0, prev_ = 0;
    float speed_ = 1;
    bool playing_ = false;
    uint64_t generation_ = 0;
};

}  // namespace engine
