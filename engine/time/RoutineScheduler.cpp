/*
 * Runs coroutines from one wait to the next and frees them after they end. A co_await stores a
 * RoutineWait in the routine's promise; resume() walks the routines in start order and runs those
 * that isDue() accepts. A routine that ends or is stopped moves from live_ to dead_ at once, but
 * its frame lasts until collect(), which must therefore not be called from inside a routine. An
 * awaited routine is scheduled like any other, and its end wakes the parent in finish().
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/time/RoutineAccess.h"
#include "engine/time/Time.h"

namespace engine {

// Rethrows to learn the type for the log, then returns normally. The coroutine goes on to its
// final suspend and counts as ended, so an awaiting parent resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine: ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine: ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (h_) h_.destroy();
}

// Returning false lets the parent go on at once, without suspending.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return parent.promise().scheduler->startChild(parent, child);
}

namespace {
// Sets the wait of the routine being suspended; every awaitable goes through here.
void beginWait(Routine::Handle h, RoutineWait wait) {
    // The frame number lets isDue() hold back a wait until a later frame.
    wait.frame = Time::frameCount();
    h.promise().wait = std::move(wait);
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    // The end is fixed now: 3 seconds begun at time 10 end at 13.
    w.until = Time::time() + seconds;
    beginWait(h, std::move(w));
}

void WaitRealtime::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Realtime;
    w.until = Time::realtimeSinceStartup() + seconds;
    beginWait(h, std::move(w));
}

void WaitPhase::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = kind;
    beginWait(h, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = predicate;
    beginWait(h, std::move(w));
}

RoutineScheduler::~RoutineScheduler() {
    collect();
    for (auto& [id, h] : live_) h.destroy();
    live_.clear();
}

uint64_t RoutineScheduler::start(RoutineOwner& owner, Routine routine) {
    Routine::Handle h = detail::RoutineAccess::release(routine);
    if (!h) return 0;
    uint64_t id = nextId_++;
    auto& p = h.promise();
    p.id = id;
    p.owner = &owner;
    p.scheduler = this;
    live_[id] = h;
    order_.push_back(id);
    detail::RoutineAccess::ids(owner).push_back(id);
    // The routine is fully registered before it runs, because its first stretch may already await
    // a child or stop its owner's routines.
    run(h);
    // p is still readable after the routine ended, since its frame is only waiting in dead_.
    return p.alive ? id : 0;
}

bool RoutineScheduler::startChild(Routine::Handle parent, Routine::Handle child) {
    auto& pp = parent.promise();
    if (!pp.alive || !pp.owner) {
        child.destroy();
        return true;  // the parent was stopped; it stays suspended until collected
    }
    uint64_t id = nextId_++;
    auto& cp = child.promise();
    cp.id = id;
    cp.owner = pp.owner;
    cp.scheduler = this;
    cp.parent = pp.id;
    live_[id] = child;
    order_.push_back(id);
    detail::RoutineAccess::ids(*pp.owner).push_back(id);
    // With no wait set, a child that ends inside run() does not wake the parent from finish(); the
    // false returned below continues it instead. The Child wait is set only once the child has
    // really suspended.
    pp.wait = {};
    pp.child = id;
    run(child);
    if (!cp.alive) {
        pp.child = 0;
        return false;  // the child ended at once: the parent goes on without suspending
    }
    pp.wait.kind = RoutineWait::Kind::Child;
    pp.wait.child = id;
    return true;
}

void RoutineScheduler::run(Routine::Handle h) {
    uint64_t prev = running_;
    running_ = h.promise().id;
    h.resume();
    running_ = prev;
    // A routine stopped during its own run is already in dead_; finishing it too would free it
    // twice.
    if (h.done() && h.promise().alive) finish(h);
}

void RoutineScheduler::finish(Routine::Handle h) {
    auto& p = h.promise();
    uint64_t id = p.id;
    p.alive = false;
    if (p.owner) {
        auto& own = detail::RoutineAccess::ids(*p.owner);
        own.erase(std::remove(own.begin(), own.end(), id), own.end());
    }
    live_.erase(id);
    dead_.push_back(h);
    if (p.parent) {
        auto it = live_.find(p.parent);
        if (it != live_.end()) {
            auto& pp = it->second.promise();
            // The parent must still be waiting for this very child. It runs right here, in the
            // same phase, not a frame later.
            if (pp.alive && pp.wait.kind == RoutineWait::Kind::Child && pp.wait.child == id) {
                pp.wait = {};
                pp.child = 0;
                run(it->second);
            }
        }
    }
}

void RoutineScheduler::stop(uint64_t id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    Routine::Handle h = it->second;
    auto& p = h.promise();
    uint64_t child = p.child;
    p.alive = false;
    p.wait = {};
    if (p.owner) {
        auto& own = detail::RoutineAccess::ids(*p.owner);
        own.erase(std::remove(own.begin(), own.end(), id), own.end());
    }
    live_.erase(it);
    // Never destroyed here: the routine may be running right now (it stopped its own owner).
    dead_.push_back(h);
    if (child) stop(child);
}

bool RoutineScheduler::isDue(const RoutineWait& w, RoutineWait::Kind phase) const {
    using K = RoutineWait::Kind;
    // Timed waits, NextFrame and Until need a later frame: one begun in frame 5 ends in frame 6 at
    // the earliest, even for 0 seconds. The 1e-9 absorbs rounding in summed times. Child is never
    // due here because finish() wakes it.
    switch (w.kind) {
        case K::Seconds:
            return phase == K::NextFrame && Time::frameCount() > w.frame && Time::time() + 1e-9 >= w.until;
        case K::Realtime:
            return phase == K::NextFrame && Time::frameCount() > w.frame &&
                   Time::realtimeSinceStartup() + 1e-9 >= w.until;
        case K::NextFrame: return phase == K::NextFrame && Time::frameCount() > w.frame;
        case K::Until:
            return phase == K::NextFrame && Time::frameCount() > w.frame && w.predicate && w.predicate();
        case K::EndOfFrame: return phase == K::EndOfFrame;
        case K::FixedStep: return phase == K::FixedStep;
        case K::Child:
        case K::None: return false;
    }
    return false;
}

void RoutineScheduler::resume(RoutineWait::Kind phase) {
    // Routines started during this pass are not considered until the next one.
    size_t n = order_.size();
    // Goes by index because a resumed routine may start others and make order_ reallocate. Each id
    // is looked up anew, as an earlier routine in the pass may have stopped it.
    for (size_t i = 0; i < n; ++i) {
        auto it = live_.find(order_[i]);
        if (it == live_.end()) continue;
        Routine::Handle h = it->second;
        auto& p = h.promise();
        if (!p.alive || !isDue(p.wait, phase)) continue;
        // Cleared before running, so that a wait set by the next co_await is kept.
        p.wait = {};
        run(h);
    }
}

void RoutineScheduler::collect() {
    for (auto h : dead_) h.destroy();
    dead_.clear();
    // Ended ids are swept out only once they pile up, which spares a full scan each frame: with 10
    // live routines, from 85 ids on. The sweep keeps the start order.
    if (order_.size() > live_.size() * 2 + 64) {
        order_.erase(
            std::remove_if(order_.begin(), order_.end(), [this](uint64_t id) { return !live_.count(id); }),
            order_.end());
    }
}

}  // namespace engine
