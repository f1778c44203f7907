#pragma once
// The subsystem that advances clip players and skeletons once a frame (frame phase "animate", after the
// tweens). Players register while they are enabled and active.
#include <vector>

#include "engine/object/Subsystem.h"

namespace engine {

// Something the animation phase advances each frame.
class Animated {
public:
    virtual ~Animated() = default;
    // Advances by this frame's time (scaled and real seconds).
    virtual void advanceAnimation(float scaledDelta, float unscaledDelta) = 0;
};

class AnimSubsystem final : public Subsystem {
public:
    const char* name() const override { return "anim"; }
    void animate() override;

    // The running engine's animation system, or null.
    static AnimSubsystem* current();
    // Registration; safe during animate (an event may enable or disable players).
    static void add(Animated* a);
    static void remove(Animated* a);
    int count() const;

private:
    std::vector<Animated*> players_;
    bool walking_ = false;
};

}  // namespace engine
