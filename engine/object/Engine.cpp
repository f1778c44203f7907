/*
 * Drives one engine from construction to teardown, runs its frames and carries out the life-cycle
 * changes of components and objects. Activating a component wakes it, puts a behaviour on the live
 * list and queues its start, and runFrame later drains that queue and walks the list in each
 * phase. Leaving the list only blanks a slot, and destroying an object is normally queued, so
 * callbacks can do both while the list is being walked. Holes and queued destroys are dealt with
 * at the end of the frame. Everything hangs on the single current engine, which must exist before
 * the static facades are used.
 */
#include "engine/object/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/EngineState.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"
#include "engine/object/Resources.h"
#include "engine/time/Random.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/TimeAccess.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
constexpr float kFixedDelta = 0.02f;
constexpr double kMaxFrameTime = 1.0 / 3.0;
// Beyond this many steps in one frame the rest of the backlog is dropped (a very high time scale).
constexpr int kMaxFixedStepsPerFrame = 50;

// A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and HOME=/home/u the
// folder lies under /home/u/.local/share; with neither set it falls back to the system's temporary
// folder.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "emberloft";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "emberloft";
    return std::filesystem::temp_directory_path() / "emberloft";
}
}  // namespace

Engine& Engine::current() {
    // Nothing safe can stand in for a missing engine, so both tiers stop here rather than read null.
    if (!EMBERLOFT_CHECK(gCurrent, "Engine::current() called while no engine exists",
                         "create an engine::Engine (or a testing::Harness) first; ask Engine::exists()"))
        std::abort();
    return *gCurrent;
}
bool Engine::exists() { return gCurrent != nullptr; }

Engine::Engine(EngineOptions options) : options_(std::move(options)), state_(std::make_unique<State>()) {
    // A second engine would take the first one's clock, random and module state from under it.
    if (!EMBERLOFT_CHECK(!gCurrent, "a second engine::Engine was created while one exists",
                         "destroy the first engine before making another"))
        std::abort();
    // Set before the rest of the constructor, because setContentDir below needs a running engine.
    gCurrent = this;
    routines_ = std::make_unique<RoutineScheduler>();
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    // With an error code a failure does not throw: it is logged and the engine still comes up,
    // with dataDir_ naming a folder that may not exist.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) Log::error("engine: cannot create the data folder " + dataDir_.string() + ": " + ec.message());
    if (!options_.contentDir.empty()) ContentLoader::setContentDir(options_.contentDir);
    // Bound before seeding, so that the seed reaches this engine's generator.
    detail::TimeAccess::bind(&state_->clock, &state_->random);
    Random::seed(options_.seed);
    Log::setFrame(0);
    state_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    state_->active = std::make_unique<Scene>("", -1);
}

Engine::~Engine() {
    // Shutdown is only a notice here: the subsystems stay alive and findable until the scenes and
    // templates are gone.
    for (auto& s : subsystems_) s->shutdown();
    // Scenes go first (their objects may still call subsystems), then templates, then subsystems.
    for (Scene* scene : {state_->active.get(), state_->persistent.get()}) {
        // Destroyed at once rather than queued, since no later frame would process the queue.
        for (auto* r : scene->roots()) destroyNow(*r);
        for (auto& s : subsystems_) s->sceneDestroyed(*scene);
    }
    state_->active.reset();
    state_->persistent.reset();
    Resources::unloadAll();
    routines_->collect();
    routines_.reset();
    // Last added goes first; each is still found by type while its own destructor runs, never after.
    while (!subsystems_.empty()) {
        std::unique_ptr<Subsystem> last = std::move(subsystems_.back());
        subsystems_.pop_back();
        Subsystem* gone = last.get();
        last.reset();
        std::replace(subsystemsByType_.begin(), subsystemsByType_.end(), gone,
                     static_cast<Subsystem*>(nullptr));
    }
    // The clock and generator die with state_ after this body, so the facades must let go of them
    // first.
    detail::TimeAccess::bind(nullptr, nullptr);
    gCurrent = nullptr;
}

namespace detail {
// Numbers are handed out on first use and last for the process, so a type keeps its slot from one
// engine to the next. Subsystems and module states draw from the same sequence: if a module state
// took 0 and a subsystem 1, subsystemsByType_ holds null at 0.
size_t nextTypeSlot() {
    static size_t next = 0;
    return next++;
}
}  // namespace detail

void Engine::addSubsystemAt(size_t slot, std::unique_ptr<Subsystem> s) {
    if (slot >= subsystemsByType_.size()) subsystemsByType_.resize(slot + 1, nullptr);
    // Adding a second subsystem under the same type redirects the lookup to the newer one, while
    // both stay in subsystems_ and both get the phase calls.
    subsystemsByType_[slot] = s.get();
    subsystems_.push_back(std::move(s));
    Subsystem& added = *subsystems_.back();
    // The two scenes every engine starts with already exist: the newcomer hears of them as if it had
    // been there first.
    added.sceneCreated(*state_->persistent);
    added.sceneCreated(*state_->active);
}

// awake runs once, even for a disabled behaviour. As it may disable or destroy the component, or
// make it live, the conditions are tested after it. The live flag is set before onEnable, so a
// nested call from there stops at the isLive test.
void Engine::activateComponent(Component& c) {
    using A = detail::ObjectAccess;
    if (c.isDestroyRequested()) return;
    if (!A::hasAwoken(c)) {
        A::markAwoken(c);
        c.awake();
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (c.isLive() || (b && !b->enabled()) || !c.gameObject().activeInHierarchy() || c.isDestroyRequested())
        return;
    A::setLive(c, true);
    if (b) behaviourBecameLive(*b);
    c.onEnable();
    if (b && !b->hasStarted()) requestStart(*b);
}

void Engine::deactivateComponent(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Done before the live test, so routines end even when the behaviour is not live.
    if (b) b->stopAllCoroutines();
    if (!c.isLive()) return;
    detail::ObjectAccess::setLive(c, false);
    if (b) behaviourLeftLive(*b);
    c.onDisable();
}

void Engine::behaviourBecameLive(Behaviour& b) {
    int& index = detail::ObjectAccess::liveIndex(b);
    if (index >= 0) return;
    index = int(state_->live.size());
    state_->live.push_back(&b);
}

void Engine::behaviourLeftLive(Behaviour& b) {
    int& index = detail::ObjectAccess::liveIndex(b);
    if (index < 0) return;
    // The slot is blanked, not erased, because a phase loop may be walking the list by index. An
    // index of -1 means the behaviour is not listed.
    state_->live[size_t(index)] = nullptr;
    index = -1;
    ++state_->liveHoles;
}

// The pending flag keeps a behaviour to one queue entry, however often it is switched off and on
// before its start.
void Engine::requestStart(Behaviour& b) {
    bool& pending = detail::ObjectAccess::pendingStart(b);
    if (pending || b.hasStarted()) return;
    pending = true;
    state_->pendingStarts.emplace_back(&b);
}

// Slides survivors down in order and rewrites their stored indices: [A, null, B] becomes [A, B]
// and B's index goes from 2 to 1.
void Engine::compactLive() {
    if (state_->liveHoles == 0) return;
    auto& v = state_->live;
    size_t j = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) {
            detail::ObjectAccess::liveIndex(*v[i]) = int(j);
            v[j++] = v[i];
        }
    v.resize(j);
    state_->liveHoles = 0;
}

void Engine::setApplicationPaused(bool paused) {
    for (auto& s : subsystems_) s->applicationPause(paused);
    auto live = state_->live;
    for (auto* b : live)
        if (b) b->onApplicationPause(paused);
}

void Engine::setApplicationFocus(bool focused) {
    auto live = state_->live;
    for (auto* b : live)
        if (b) b->onApplicationFocus(focused);
}

void Engine::fixedPhase() {
    State& st = *state_;
    // Scaled time is collected, so slow motion gives fewer steps. At 1/60 s a frame, the first
    // frame leaves 0.0167 and runs none; the second reaches 0.0333, runs one and leaves 0.0133.
    st.clock.fixedAccumulator += st.clock.deltaTime;
    int steps = 0;
    // The small tolerance keeps 0.02 s of accumulated floats from missing a step by rounding.
    while (st.clock.fixedAccumulator + 1e-7 >= kFixedDelta) {
        st.clock.fixedAccumulator -= kFixedDelta;
        if (++steps > kMaxFixedStepsPerFrame) {
            st.clock.fixedAccumulator = 0;
            break;
        }
        st.clock.fixedTime += kFixedDelta;
        st.clock.inFixed = true;
        // The size is read once, so a behaviour that becomes live during the loop waits for a
        // later one. Indexing also survives the list growing, which would break iterators.
        for (size_t i = 0, n = st.live.size(); i < n; ++i)
            if (Behaviour* b = st.live[i]; b && b->hasStarted()) b->fixedUpdate();
        for (auto& s : subsystems_) s->fixedStep();
        routines_->resume(RoutineWait::Kind::FixedStep);
        st.clock.inFixed = false;
    }
    // A step allowed by the tolerance can leave a tiny negative rest, such as 0.01999995 - 0.02.
    if (st.clock.fixedAccumulator < 0) st.clock.fixedAccumulator = 0;
}

void Engine::runFrame(double realDelta) {
    State& st = *state_;
    ++st.clock.frame;
    Log::setFrame(st.clock.frame);
    // After a 2 s stall, game time moves at most 1/3 s times the time scale, while realtime below
    // takes the full 2 s.
    double dt = std::clamp(realDelta, 0.0, kMaxFrameTime);
    st.clock.unscaledDelta = float(dt);
    st.clock.deltaTime = float(dt * st.clock.timeScale);
    st.clock.time += st.clock.deltaTime;
    st.clock.unscaledTime += dt;
    st.clock.realtime += realDelta;

    // 1. a pending scene load
    completePendingLoad();

    // 2. start() before the first update; behaviours enabled by a start() start in the same pass
    for (int round = 0; round < 100 && !st.pendingStarts.empty(); ++round) {
        // The batch is taken out first, because a start() may queue more behaviours; those form
        // the next round. After 100 rounds the rest wait for the next frame.
        auto batch = std::move(st.pendingStarts);
        st.pendingStarts.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the tests below, so a behaviour skipped for being disabled can queue
            // again when it is next enabled.
            detail::ObjectAccess::pendingStart(*b) = false;
            if (b->hasStarted() || !b->isLive()) continue;
            detail::ObjectAccess::markStarted(*b);
            b->start();
        }
    }

    // 3. fixed steps
    fixedPhase();

    // 4. input
    for (auto& s : subsystems_) s->beginFrame();

    // 5. update
    for (size_t i = 0, n = st.live.size(); i < n; ++i)
        if (Behaviour* b = st.live[i]; b && b->hasStarted()) b->update();

    // 6. routines
    routines_->resume(RoutineWait::Kind::NextFrame);

    // 7. animation
    for (auto& s : subsystems_) s->animate();

    // 8. lateUpdate
    for (size_t i = 0, n = st.live.size(); i < n; ++i)
        if (Behaviour* b = st.live[i]; b && b->hasStarted()) b->lateUpdate();

    // 9. render and end-of-frame routines
    for (auto& s : subsystems_) s->render();
    routines_->resume(RoutineWait::Kind::EndOfFrame);

    // 10. destroys
    processDestroys();
    for (auto& s : subsystems_) s->endFrame();
    routines_->collect();
    // Indices shift here, so this must stay outside the phase loops.
    compactLive();
}

// Without a delay the target is marked at once, and activateComponent then refuses a marked
// component. With a delay it stays unmarked and keeps running. The due time is in scaled time: a
// delay of 2 at time 10 falls due at 12, and not while the time scale is 0.
void Engine::scheduleDestroy(Object& target, float delay) {
    if (target.isDestroyRequested()) return;
    if (delay <= 0) detail::ObjectAccess::markDestroyRequested(target);
    state_->destroys.push_back({Ref<Object>(&target), state_->clock.time + std::max(0.0f, delay)});
}

void Engine::processDestroys() {
    State& st = *state_;
    // onDestroy may queue further destroys, so due targets are moved out first and the queue is
    // read again until nothing is due. Whatever remains after 100 rounds waits for the next call.
    for (int round = 0; round < 100; ++round) {
        std::vector<Ref<Object>> due;
        auto& v = st.destroys;
        size_t keep = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].target) continue;
            if (v[i].due <= st.clock.time + 1e-9) due.push_back(std::move(v[i].target));
            else v[keep++] = std::move(v[i]);
        }
        v.resize(keep);
        if (due.empty()) break;
        for (auto& r : due)
            if (Object* o = r.get()) destroyNow(*o);
    }
}

namespace {
// Children come before their parent, so a parent's onDestroy runs after those of its descendants.
void collectPostOrder(GameObject& go, std::vector<GameObject*>& out) {
    for (int i = 0; i < go.transform().childCount(); ++i)
        collectPostOrder(go.transform().child(i)->gameObject(), out);
    out.push_back(&go);
}
}  // namespace

void Engine::destroyNow(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        if (go->scene() == nullptr) return;  // templates are owned by the resource cache
        Ref<GameObject> rootRef(go);
        detail::ObjectAccess::markDestroyRequested(*go);
        std::vector<GameObject*> order;
        collectPostOrder(*go, order);
        // Callbacks below may destroy other objects of this hierarchy, so each is held by a Ref
        // and skipped once it is gone.
        std::vector<Ref<GameObject>> refs(order.begin(), order.end());
        for (auto& r : refs) {
            GameObject* g = r.get();
            if (!g) continue;
            detail::ObjectAccess::markDestroyRequested(*g);
            std::vector<Component*> comps;
            for (auto& c : g->components()) comps.push_back(c.get());
            // Newest component first, in two passes: each one on the object is disabled before the
            // first onDestroy runs. A component that never woke gets no onDestroy.
            for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
                detail::ObjectAccess::markDestroyRequested(*(*it));
                deactivateComponent(**it);
            }
            for (auto it = comps.rbegin(); it != comps.rend(); ++it)
                if (detail::ObjectAccess::hasAwoken(**it)) (*it)->onDestroy();
        }
        // A callback may already have destroyed the root itself, leaving nothing to detach.
        if (!rootRef) return;
        detail::ObjectAccess::detachFromOwner(*go).reset();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::error("object: a Transform cannot be destroyed; destroy its object instead");
            return;
        }
        GameObject& go = c->gameObject();
        detail::ObjectAccess::markDestroyRequested(*c);
        deactivateComponent(*c);
        if (detail::ObjectAccess::hasAwoken(*c)) c->onDestroy();
        auto owned = detail::ObjectAccess::detachComponent(go, c);
        owned.reset();
        return;
    }
    // Other objects (resources) are owned by their caches and are not destroyed by the game.
}

}  // namespace engine
