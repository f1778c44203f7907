#include "engine/time/Time.h"

#include "engine/object/EngineState.h"

namespace engine {
namespace {
Engine::State& st() { return Engine::current().state(); }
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
