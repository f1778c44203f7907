#pragma once
// The state of one random stream: what Random draws from. The engine owns one and binds it for the Random
// facade while it lives (see detail::TimeAccess), so each engine's draws follow its own seed.
#include <cstdint>

namespace engine {

// xoshiro256** seeded with splitmix64: small, fast and the same everywhere (std distributions are not).
struct RandomStream {
    uint64_t s[4] = {};
    // Restarts the stream: the same seed gives the same draws.
    void seed(uint64_t v) {
        for (auto& x : s) {
            v += 0x9E3779B97F4A7C15ull;
            uint64_t z = v;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            x = z ^ (z >> 31);
        }
    }
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // The next 64 random bits.
    uint64_t next() {
        uint64_t result = rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};
}  // namespace engine
