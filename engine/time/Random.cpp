#include "engine/time/Random.h"

#include <utility>

#include "engine/time/RandomStream.h"
#include "engine/time/TimeAccess.h"

namespace engine {
namespace {
// The engine's stream while one is bound; outside any engine, one stream for the process.
RandomStream& gen() {
    if (RandomStream* bound = detail::TimeAccess::random()) return *bound;
    static RandomStream outside = [] {
        RandomStream x{};
        x.seed(1);
        return x;
    }();
    return outside;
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
