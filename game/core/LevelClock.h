#pragma once
// Once-a-second steps on level time (seconds since the scene loaded): a component keeps a whole-second
// mark, does its step when the level time has reached it and moves the mark on, so a step runs at most
// once a frame and at once on the first frame of a mark of 0.
#include <cmath>

#include "engine/time/Time.h"

namespace game {

class LevelClock {
public:
    // Whole seconds of level time.
    static int wholeSeconds() { return int(std::floor(engine::Time::timeSinceLevelLoad())); }
    // The level time has reached `mark` (seconds).
    static bool reached(int mark) { return engine::Time::timeSinceLevelLoad() >= mark; }
};

}  // namespace game
