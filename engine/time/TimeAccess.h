#pragma once
// The engine's door to the Time and Random facades: while it lives it binds its own clock and random
// stream, so each engine's time and draws are its own. Not for game code.
namespace engine {

struct Clock;
struct RandomStream;

namespace detail {

struct TimeAccess {
    // The clock Time reads; null between engines.
    static void bindClock(Clock* clock);
    // The stream Random draws from; null: the process's stream, used outside any engine.
    static void bindRandom(RandomStream* stream);
};

}  // namespace detail
}  // namespace engine
