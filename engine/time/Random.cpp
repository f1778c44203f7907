#include "engine/time/Random.h"

#include <utility>

namespace engine {
namespace {
// xoshiro256** seeded with splitmix64: small, fast and the same everywhere (std distributions are not).
struct Generator {
    uint64_t s[4];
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
Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.seed(1);
        return x;
    }();
    return g;
}
}  // namespace

void Random::seed(uint64_t s) { gen().seed(s); }
uint64_t Random::next() { return gen().next(); }

int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next();
    while (r >= limit);
    return int(int64_t(a) + int64_t(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return float(double(next() >> 40) / double((1u << 24) - 1));
}

float Random::value(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
