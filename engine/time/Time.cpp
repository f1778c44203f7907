/*
 * Answers time queries from whichever clock the engine has bound at that moment. Apart from the
 * constant fixed step, each call goes through st(), which looks the clock up again, so no pointer
 * outlives a rebind. setTimeScale is the one writer.
 */
#include "engine/time/Time.h"

#include "engine/core/Check.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeAccess.h"

namespace engine {
namespace {
Clock& st() {
    Clock* bound = detail::TimeAccess::clock();
    if (EMBERLOFT_CHECK(bound, "Time is read while no engine exists",
                        "create the engine before reading Time"))
        return *bound;
    // The release build reads a stopped clock (every time 0, scale 1) rather than null.
    static Clock stopped;
    // Cleared on each use, so a scale set while no engine exists does not linger into later reads.
    stopped = Clock{};
    return stopped;
}
}  // namespace

float Time::deltaTime() { return st().inFixed ? 0.02f : st().deltaTime; }
float Time::unscaledDeltaTime() { return st().unscaledDelta; }
double Time::time() { return st().time; }
double Time::timeSinceLevelLoad() { return st().time - st().levelLoadTime; }
double Time::unscaledTime() { return st().unscaledTime; }
double Time::realtimeSinceStartup() { return st().realtime; }
float Time::fixedDeltaTime() { return 0.02f; }
double Time::fixedTime() { return st().fixedTime; }
float Time::timeScale() { return st().timeScale; }
void Time::setTimeScale(float scale) { st().timeScale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return st().frame; }
bool Time::inFixedStep() { return st().inFixed; }

}  // namespace engine
