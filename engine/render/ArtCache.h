#pragma once
// ArtCache: rasterized pictures kept on disk, so a second launch does not draw them again. A picture is
// named by the hash of its SVG file, its variant and its pixel size; a changed file gets a new name and
// the old entry is never read again. Files are written whole (temporary file, then rename), so a crash
// leaves no torn entry; an unreadable entry counts as missing.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Texture;

class ArtCache {
public:
    // A cache in `dir` (created on first store); an empty path turns the cache off.
    explicit ArtCache(std::filesystem::path dir);

    // The stored picture for the key, or null. Thread-safe.
    std::shared_ptr<Texture> load(uint64_t artHash, const std::string& variant, int width, int height) const;
    // Stores a picture; failures are logged once and otherwise ignored. Thread-safe.
    void store(uint64_t artHash, const std::string& variant, const Texture& texture) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path file(uint64_t artHash, const std::string& variant, int width, int height) const;
    std::filesystem::path dir_;
    mutable std::atomic<unsigned> writes_{0};
    mutable std::atomic<bool> warned_{false};
};

}  // namespace engine
