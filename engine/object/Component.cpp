/*
 * Keeps a behaviour's enabled flag, its live state and its routines in step with the engine.
 * Callbacks fire only for an awoken object that is active in a scene; otherwise just the flag
 * changes. Routines live in the engine's scheduler, so the code that ends them first checks that
 * an engine still exists.
 */
#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/EngineAccess.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineAccess.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::compareTag(const std::string& tag) const { return gameObject_->compareTag(tag); }

Behaviour::~Behaviour() {
    if (routineCount() > 0 && Engine::exists()) stopAllCoroutines();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().scene() && gameObject().activeInHierarchy();
}

// The flag is stored even when no callback may run yet. Live state and the engine's bookkeeping
// change before onEnable or onDisable, so a callback that asks isLive sees the new state.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& go = gameObject();
    if (!go.scene() || !go.activeInHierarchy() || !detail::ObjectAccess::hasAwoken(*this) ||
        isDestroyRequested())
        return;
    Engine& e = Engine::current();
    if (on && !isLive()) {
        detail::ObjectAccess::setLive(*this, true);
        detail::EngineAccess::behaviourBecameLive(e, *this);
        onEnable();
        if (!started_) detail::EngineAccess::requestStart(e, *this);
    } else if (!on && isLive()) {
        detail::ObjectAccess::setLive(*this, false);
        detail::EngineAccess::behaviourLeftLive(e, *this);
        onDisable();
    }
}

RoutineId Behaviour::startCoroutine(Routine routine) {
    if (!gameObject().scene() || !gameObject().activeInHierarchy()) {
        Log::warning("routine: cannot start a routine on inactive object \"" + gameObject().name() + "\"");
        return 0;
    }
    return Engine::current().routines().start(*this, std::move(routine));
}

// Searches this behaviour's own ids first, so an id belonging to another behaviour is not stopped.
void Behaviour::stopCoroutine(RoutineId id) {
    if (id == 0 || !Engine::exists()) return;
    for (auto r : detail::RoutineAccess::ids(*this))
        if (r == id) {
            Engine::current().routines().stop(id);
            return;
        }
}

void Behaviour::stopAllCoroutines() {
    auto& own = detail::RoutineAccess::ids(*this);
    if (!Engine::exists()) {
        own.clear();
        return;
    }
    // Loops over a copy, so it does not matter whether stop edits the list.
    auto ids = own;
    for (auto id : ids) Engine::current().routines().stop(id);
    own.clear();
}

}  // namespace engine
