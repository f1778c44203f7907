#pragma once
// The scheduler's and Behaviour's door to routine internals: an owner's list of live routine ids and the
// hand-over of a routine's coroutine. Not for game code.
#include <cstdint>
#include <vector>

#include "engine/time/Routine.h"

namespace engine::detail {

struct RoutineAccess {
    // The ids of the owner's routines that have not ended, in start order.
    static std::vector<uint64_t>& ids(RoutineOwner& owner) { return owner.routineIds_; }
    // Takes the coroutine out of `routine` (which is left empty); the caller owns it from then on.
    static Routine::Handle release(Routine& routine) { return routine.release(); }
};

}  // namespace engine::detail
