#pragma once
// Stable 64-bit hashes (FNV-1a) for recordings and determinism checks: the same bytes give the same
// hash on every run and platform.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tools {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;

// FNV-1a 64 of `bytes`, continuing from `hash`.
uint64_t fnv1a(std::string_view bytes, uint64_t hash = kFnvOffset);
// Every regular file under `dir`, in sorted relative-path order: each file's relative path (with '/')
// and its bytes go into the hash. 0 when the folder is missing or a file cannot be read.
uint64_t contentHash(const std::filesystem::path& dir);
// The whole logical view of the last drawn frame (Screen::readPixels); 0 when nothing was drawn.
uint64_t frameHash();
// 16 hex digits, as recordings write hashes.
std::string hashText(uint64_t hash);

}  // namespace tools
