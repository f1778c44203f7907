#pragma once
// The engine's one seedable random generator. Its draws depend only on the seed and the order of calls,
// the same on every platform, so seeded runs replay exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the sequence; the engine seeds it from --seed (default 1).
    static void seed(uint64_t seed);
    // A whole number from a to b, both ends included (a > b is swapped).
    static int range(int a, int b);
    // A float from a to b, both ends included.
    static float value(float a, float b);
    // A float from 0 to 1, both ends included.
    static float value();
    // 64 raw bits.
    static uint64_t next();
};

}  // namespace engine
