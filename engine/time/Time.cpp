/*
 * Answers Time queries from the clock last bound through TimeAccess::bindClock. Apart from
 * fixedDeltaTime, a constant, they need a bound clock.
 */
#include "engine/time/Time.h"

#include <cassert>

#include "engine/time/Clock.h"
#include "engine/time/TimeAccess.h"

namespace engine {
namespace {
Clock* gClock = nullptr;
Clock& st() {
    assert(gClock && "Time is read while no engine exists");
    return *gClock;
}
}  // namespace

void detail::TimeAccess::bindClock(Clock* clock) { gClock = clock; }

float Time::deltaTime() { return st().inFixed ? 0.02f : st().deltaTime; }
float Time::unscaledDeltaTime() { return st().unscaledDelta; }
double Time::time() { return st().time; }
double Time::timeSinceLevelLoad() { return st().time - st().levelLoadTime; }
double Time::unscaledTime() { return st().unscaledTime; }
double Time::realtimeSinceStartup() { return st().realtime; }
float Time::fixedDeltaTime() { return 0.02f; }
double Time::fixedTime() { return st().fixedTime; }
float Time::timeScale() { return st().timeScale; }
// A negative scale is stored as 0, so -0.5 freezes scaled time instead of running it backwards.
void Time::setTimeScale(float scale) { st().timeScale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return st().frame; }
bool Time::inFixedStep() { return st().inFixed; }

}  // namespace engine
