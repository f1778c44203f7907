#pragma once
// ArtCache: rasterized pictures kept on disk, so a second launch does not draw them again. A picture is
// named by the hash of its SVG file, its variant and its pixel size; a changed file gets a new name and
// the old entry is never read again. Files are written whole (temporary file, then rename), so a crash
// leaves no torn entry; an unreadable entry counts as missing. The cache is kept under a size: when it
// grows past it, the pictures used longest ago go first; temporary files of killed writers go at start.
// A shipped cache (the browser page's pictures, drawn by the desktop build) is only read: never written,
// never tidied, and a size it lacks is made from the nearest size it holds of the same picture.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture;

class ArtCache {
public:
    static constexpr uint64_t kDefaultMaxBytes = 256ull << 20;

    // A cache in `dir` (created on first store) of at most `maxBytes` of pictures; an empty path turns the
    // cache off. Tidies the folder at once (a few hundred entries).
    explicit ArtCache(std::filesystem::path dir, uint64_t maxBytes = kDefaultMaxBytes);
    struct Shipped {};
    // The shipped cache in `dir`: read only; its entries are listed once, here.
    ArtCache(std::filesystem::path dir, Shipped);

    // The stored picture for the key, or null. A shipped cache without that size resizes the stored size
    // nearest to it (the smallest larger one, else the largest). Thread-safe.
    std::shared_ptr<Texture> load(uint64_t artHash, const std::string& variant, int width, int height) const;
    // Stores a picture; failures are logged once and otherwise ignored. Thread-safe.
    void store(uint64_t artHash, const std::string& variant, const Texture& texture) const;
    const std::filesystem::path& dir() const { return dir_; }
    // Removes temporary files no running writer owns and, past the size, the least recently used entries
    // down to nine tenths of it. Thread-safe.
    void tidy() const;

    // `from` resized to width × height: an area average where it shrinks, bilinear where it grows, both
    // weighted by coverage so transparent pixels lend no colour to the edges.
    static std::shared_ptr<Texture> resized(const Texture& from, int width, int height);

private:
    uint64_t key(uint64_t artHash, const std::string& variant) const;
    std::shared_ptr<Texture> read(const std::filesystem::path& path, int width, int height) const;
    std::filesystem::path file(uint64_t artHash, const std::string& variant, int width, int height) const;
    std::filesystem::path dir_;
    uint64_t maxBytes_;
    mutable std::atomic<uint64_t> bytes_{0};  // the entries' size as last counted, plus what was stored since
    mutable std::mutex tidying_;
    mutable std::atomic<unsigned> writes_{0};
    mutable std::atomic<bool> warned_{false};
    bool shipped_ = false;
    std::unordered_map<uint64_t, std::vector<std::pair<int, int>>> sizes_;  // a shipped cache's, by key
};

}  // namespace engine
