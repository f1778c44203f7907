#pragma once
// Resumable routines: C++20 coroutines owned by a Behaviour and resumed by the engine at the frame
// phase their wait names. A routine never resumes once its owner is destroyed or deactivated.
//
//   engine::Routine ShowLater() { co_await engine::waitSeconds(3); panel->Show(); }
//   ...  startCoroutine(ShowLater());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler;
namespace detail {
struct RoutineAccess;
}

// Whatever owns routines (every Behaviour): the ids of its routines that have not ended, kept by the
// scheduler.
class RoutineOwner {
public:
    // Number of routines of this owner that have not ended.
    int routineCount() const { return int(routineIds_.size()); }

protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;

private:
    friend struct detail::RoutineAccess;
    std::vector<uint64_t> routineIds_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until, Child };
    Kind kind = Kind::None;
    double until = 0;  // Seconds: scaled time; Realtime: real time since start-up
    long frame = 0;    // the frame the wait began (waits never end in the frame they began, but EndOfFrame)
    std::function<bool()> predicate;
    uint64_t child = 0;  // Child: the routine id waited for
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        uint64_t id = 0;
        RoutineOwner* owner = nullptr;
        RoutineScheduler* scheduler = nullptr;  // set when the routine is started
        uint64_t parent = 0;                    // the routine awaiting this one, if any
        uint64_t child = 0;                     // the routine this one awaits, if any
        bool alive = true;  // false once ended or stopped; the frame is freed at the end of the frame
        bool failed = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a child of the awaiting one (same owner) and resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    friend struct detail::RoutineAccess;
    // Hands the coroutine over (to the scheduler, or to the awaiting routine as its child).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    Handle h_;
};

// Suspends until `seconds` of scaled game time have passed (time scale 0 never ends it).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Suspends for `seconds` of real (unscaled) time.
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Suspends until a given kind of frame phase.
struct WaitPhase {
    RoutineWait::Kind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Suspends until `predicate` returns true (checked once a frame, after update).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline WaitRealtime waitRealtime(double seconds) { return {seconds}; }
// Resumes after the next frame's update.
inline WaitPhase nextFrame() { return {RoutineWait::Kind::NextFrame}; }
// Resumes after this frame has been drawn (screen capture).
inline WaitPhase endOfFrame() { return {RoutineWait::Kind::EndOfFrame}; }
// Resumes after the next physics step and its contact calls.
inline WaitPhase nextFixedStep() { return {RoutineWait::Kind::FixedStep}; }
inline WaitUntil waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
