#pragma once
// Internal access to the engine's frame-loop bookkeeping, for the object model and the test harness. Not
// for game code.
#include "engine/object/Engine.h"
#include "engine/object/EngineState.h"

namespace engine::detail {

struct EngineAccess {
    static Engine::State& state(Engine& e) { return e.state(); }
    static void activateComponent(Engine& e, Component& c) { e.activateComponent(c); }
    static void deactivateComponent(Engine& e, Component& c) { e.deactivateComponent(c); }
    static void behaviourBecameLive(Engine& e, Behaviour& b) { e.behaviourBecameLive(b); }
    static void behaviourLeftLive(Engine& e, Behaviour& b) { e.behaviourLeftLive(b); }
    static void requestStart(Engine& e, Behaviour& b) { e.requestStart(b); }
    static void scheduleDestroy(Engine& e, Object& target, float delay) { e.scheduleDestroy(target, delay); }
    static void destroyNow(Engine& e, Object& target) { e.destroyNow(target); }
    static void completePendingLoad(Engine& e) { e.completePendingLoad(); }
};

}  // namespace engine::detail
