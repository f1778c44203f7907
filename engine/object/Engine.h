#pragma once
// The engine: owns the scenes, the subsystems and the frame loop. One engine exists at a time; the static
// facades (Time, SceneManager, Random, GameObject::find, ...) act on it.
//
// One frame, in this order:
//  1. a pending scene load completes (old objects disabled and destroyed, then the new ones created);
//  2. start() for enabled behaviours that have not started;
//  3. fixed steps: for each 0.02 s of accumulated scaled time: fixedUpdate → subsystems' fixedStep
//     (physics step and contact calls) → routines waiting for a fixed step;
//  4. subsystems' beginFrame (input);  5. update();  6. routines whose waits are due;
//  7. subsystems' animate (tweens, clips, particles, skeletons);  8. lateUpdate();
//  9. subsystems' render, then end-of-frame routines;  10. deferred and due delayed destroys.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Subsystem.h"

namespace engine {

class Scene;
class Behaviour;
class Component;
class GameObject;
class Object;
class RoutineScheduler;

struct EngineOptions {
    bool headless = true;
    // Fixed frame time of a headless run (seconds); window runs measure real time.
    double frameTime = 1.0 / 60.0;
    uint64_t seed = 1;
    // The app's persistent-data folder; empty: $XDG_DATA_HOME/emberloft or ~/.local/share/emberloft.
    std::filesystem::path dataDir;
    // The content folder; empty: found next to the executable or in the source tree.
    std::filesystem::path contentDir;
    // Optional override of content/config.json.
    std::filesystem::path configFile;
    std::vector<std::string> args;
};

namespace detail {
struct EngineAccess;
// A small dense number per type, for the engine's typed lookups (subsystems and module states): a lookup
// is one index into a vector.
size_t nextTypeSlot();
template <class T>
size_t typeSlot() {
    static const size_t slot = nextTypeSlot();
    return slot;
}
}  // namespace detail

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine alive now; valid from construction to destruction.
    static Engine& current();
    static bool exists();

    const EngineOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Adds a subsystem; the engine owns it and finds it again by its type T. Call before the first frame.
    // A bare engine has none: the composition root (engine/modules/EngineModules.h) adds the default set.
    template <class T>
    T& addSubsystem(std::unique_ptr<T> s) {
        T& added = *s;
        addSubsystemAt(detail::typeSlot<T>(), std::move(s));
        return added;
    }
    // The subsystem added as a T, or null.
    template <class T>
    T* subsystem() const {
        size_t slot = detail::typeSlot<T>();
        return slot < subsystemsByType_.size() ? static_cast<T*>(subsystemsByType_[slot]) : nullptr;
    }

    // The state a module keeps for this engine (its lists, caches, queues), created on first use and
    // destroyed after the scenes and subsystems, so a new engine never sees the last one's.
    template <class S>
    S& moduleState() {
        size_t slot = detail::typeSlot<S>();
        if (slot >= moduleStates_.size()) moduleStates_.resize(slot + 1);
        auto& held = moduleStates_[slot];
        if (!held) held = ModuleStatePtr(new S(), {[](void* p) { delete static_cast<S*>(p); }});
        return *static_cast<S*>(held.get());
    }
    // The module state of the engine alive now; outside any engine (before the first, between two), one
    // state per module kept for the process.
    template <class S>
    static S& currentModuleState() {
        if (exists()) return current().moduleState<S>();
        static S outside;
        return outside;
    }

    // Runs one frame with `realDelta` seconds of real time since the last one.
    void runFrame(double realDelta);
    // Runs one frame with the headless frame time.
    void runFrame() { runFrame(options_.frameTime); }

    // Asks the main loop to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every behaviour and subsystem the app paused or resumed.
    void setApplicationPaused(bool paused);
    void setApplicationFocus(bool focused);

    // The routines of this engine's behaviours (Behaviour::startCoroutine hands them over here).
    RoutineScheduler& routines() { return *routines_; }

    // Every subsystem, in the order they were added (the order of the calls in each frame phase).
    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

private:
    // The object model reaches the frame-loop bookkeeping below through detail::EngineAccess.
    friend struct detail::EngineAccess;
    struct State;
    State& state() { return *state_; }
    // Runs awake (first time) and onEnable for a component whose object is active in the hierarchy.
    void activateComponent(Component& c);
    // Runs onDisable for a live component and ends a behaviour's routines.
    void deactivateComponent(Component& c);
    void behaviourBecameLive(Behaviour& b);
    void behaviourLeftLive(Behaviour& b);
    void requestStart(Behaviour& b);
    void scheduleDestroy(Object& target, float delay);
    void destroyNow(Object& target);
    // Runs a pending scene change now (the harness does this to load a scene before the first frame).
    void completePendingLoad();

    struct ModuleStateDeleter {
        void (*destroy)(void*) = nullptr;
        void operator()(void* p) const { destroy(p); }
    };
    using ModuleStatePtr = std::unique_ptr<void, ModuleStateDeleter>;
    void addSubsystemAt(size_t slot, std::unique_ptr<Subsystem> s);
    void fixedPhase();
    void processDestroys();
    void compactLive();

    // First of the members: destroyed last, after everything that may still reach a module's state.
    std::vector<ModuleStatePtr> moduleStates_;
    EngineOptions options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<State> state_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<Subsystem*> subsystemsByType_;  // by detail::typeSlot of the type each was added as
    bool quitRequested_ = false;
};

}  // namespace engine
