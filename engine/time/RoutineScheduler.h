#pragma once
// The engine's list of live routines and the phases that resume them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Takes a new routine for `owner` and runs it to its first wait. Returns its id (0 if it ended at once).
    uint64_t start(RoutineOwner& owner, Routine routine);
    // Registers a child routine (already created) and runs it; returns false if it ended at once.
    bool startChild(Routine::Handle parent, Routine::Handle child);
    // Ends a routine; it never resumes. Safe while the routine itself is running (it ends at its next wait).
    void stop(uint64_t id);
    // Resumes every routine whose wait of this kind is due. Routines started during the pass wait for the
    // next one.
    void resume(RoutineWait::Kind phase);
    // Frees the frames of ended routines. Called at the end of the frame.
    void collect();
    int liveCount() const { return int(live_.size()); }
    bool isRunning(uint64_t id) const { return live_.count(id) > 0; }

private:
    void run(Routine::Handle h);
    bool isDue(const RoutineWait& w, RoutineWait::Kind phase) const;
    void finish(Routine::Handle h);

    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, Routine::Handle> live_;
    // Resume order: ids in start order (ids increase), ended ones skipped.
    std::vector<uint64_t> order_;
    std::vector<Routine::Handle> dead_;
    uint64_t running_ = 0;
};

}  // namespace engine
