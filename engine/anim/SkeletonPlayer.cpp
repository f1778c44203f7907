/*
 * Keeps the playback state of one skeleton: current animation, skin and clock. Enabling a skeleton
 * adds it to the animation subsystem and the live list and makes its drawer; the subsystem's ticks
 * move the clock, and poses evaluates the skeleton data at that time on request. The public
 * starting names are separate from the current ones, which change only after the data confirms the
 * name exists.
 */
#include "engine/anim/SkeletonPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {
namespace {
struct LivePlayers {
    std::vector<SkeletonPlayer*> list;
};
// The list lives in the engine's module state rather than in a global variable. Callers of live()
// see this same vector, so enabling or disabling a skeleton while iterating over it can invalidate
// the iteration.
std::vector<SkeletonPlayer*>& liveList() { return Engine::currentModuleState<LivePlayers>().list; }
}  // namespace

const std::vector<SkeletonPlayer*>& SkeletonPlayer::live() { return liveList(); }

void SkeletonPlayer::setAnimation(const std::string& name, bool loopOn) {
    if (!skeletonData || !skeletonData->hasAnimation(name)) {
        Log::warning("anim: skeleton on \"" + gameObject().name() + "\" has no animation \"" + name + "\"");
        return;
    }
    // The starting name is updated too, so a later initialize(), including the one run by awake,
    // restarts this animation and not the earlier one. Setting the animation that is already
    // playing also rewinds it.
    animationName = name;
    loop = loopOn;
    current_ = name;
    time_ = 0;
}

void SkeletonPlayer::setSkin(const std::string& name) {
    if (!skeletonData || !skeletonData->hasSkin(name)) {
        Log::warning("anim: skeleton on \"" + gameObject().name() + "\" has no skin \"" + name + "\"");
        return;
    }
    initialSkinName = name;
    skin_ = name;
}

void SkeletonPlayer::initialize() {
    initialized_ = true;
    time_ = 0;
    // Clearing first means a missing skeleton or an unknown name leaves the setup pose with the
    // parts' own sprites.
    current_.clear();
    skin_ = "default";
    if (!skeletonData) return;
    if (skeletonData->hasSkin(initialSkinName)) skin_ = initialSkinName;
    else
        Log::warning("anim: skeleton on \"" + gameObject().name() + "\" has no skin \"" + initialSkinName +
                     "\"");
    if (animationName.empty()) return;
    if (skeletonData->hasAnimation(animationName)) current_ = animationName;
    else
        Log::warning("anim: skeleton on \"" + gameObject().name() + "\" has no animation \"" + animationName +
                     "\"");
}

bool SkeletonPlayer::isComplete() const {
    if (loop || current_.empty() || !skeletonData) return false;
    auto it = skeletonData->animations.find(current_);
    // An animation the data no longer has counts as complete, so code waiting for the end is not
    // stuck. One of zero length is complete at once.
    return it == skeletonData->animations.end() || time_ >= it->second.length;
}

void SkeletonPlayer::awake() {
    // If initialize() was already called by hand, running it again would rewind the clock.
    if (!initialized_) initialize();
}

void SkeletonPlayer::onEnable() {
    AnimSubsystem::add(this);
    liveList().push_back(this);
    drawer_ = makeSkeletonDrawer(*this);
}

// The clock, animation and skin are kept, so enabling the skeleton again continues where it
// stopped.
void SkeletonPlayer::onDisable() {
    AnimSubsystem::remove(this);
    std::erase(liveList(), this);
    drawer_.reset();
}

void SkeletonPlayer::advanceAnimation(float scaledDelta, float) {
    if (current_.empty() || !skeletonData) return;
    auto it = skeletonData->animations.find(current_);
    if (it == skeletonData->animations.end()) return;
    const float length = it->second.length;
    time_ += scaledDelta * timeScale;
    // A zero length must be caught before fmod, which would give NaN. For a length of 1.2, a clock
    // reaching 1.3 wraps to 0.1 when looping and is held at 1.2 otherwise; isComplete relies on
    // that held value.
    if (length <= 0) time_ = 0;
    else if (loop) time_ = std::fmod(time_, length);
    else time_ = std::min(time_, length);
}

std::vector<PartPose> SkeletonPlayer::poses() const {
    if (!skeletonData) return {};
    return skeletonData->pose(current_, time_, skin_);
}

std::vector<PartPose> SkeletonPlayer::worldPoses() const {
    auto out = poses();
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    // Figures are flat, so only the turn about z is added to the parts, and scale is multiplied
    // per axis.
    const float z = t.eulerAngles().z;
    for (auto& p : out) {
        Vec3 w = t.transformPoint({p.position, 0});
        p.position = w.xy();
        p.rotation += z;
        p.scale = {p.scale.x * s.x, p.scale.y * s.y};
    }
    return out;
}

}  // namespace engine
