#include "engine/time/TimeAccess.h"

namespace engine::detail {
namespace {
// Time and Random sit below the object model and cannot ask it for the engine, so the engine binds its
// clock and stream here while it lives: the one slot of this folder, written only by the engine.
struct Bound {
    Clock* clock = nullptr;
    RandomStream* random = nullptr;
} gBound;
}  // namespace

void TimeAccess::bind(Clock* clock, RandomStream* random) { gBound = {clock, random}; }
Clock* TimeAccess::clock() { return gBound.clock; }
RandomStream* TimeAccess::random() { return gBound.random; }

}  // namespace engine::detail
