#pragma once
// The engine's door to the Time and Random facades: while it lives it binds its own clock and random
// stream, so each engine's time and draws are its own. Not for game code.
namespace engine {

struct Clock;
struct RandomStream;

namespace detail {

struct TimeAccess {
    // Binds the clock Time reads and the stream Random draws from (both null between engines: Time then
    // reads a stopped clock and Random the process's own stream).
    static void bind(Clock* clock, RandomStream* random);
    // What is bound now (null between engines). Valid until the next bind.
    static Clock* clock();
    static RandomStream* random();
};

}  // namespace detail
}  // namespace engine
