#pragma once
// Stable 64-bit hashes (FNV-1a): the same bytes give the same hash on every run, build and platform, so
// they may name files that outlive the process (recordings, the art cache).
#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a 64 of `bytes`, continuing from `hash` (the standard offset basis by default).
constexpr uint64_t fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace engine
