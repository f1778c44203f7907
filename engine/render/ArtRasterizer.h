#pragma once
// ArtRasterizer: turns vector sprites into textures — on worker threads ahead of their first draw, and
// through the disk cache (ArtCache) so a picture already drawn at that size on an earlier launch is read
// back instead. The render subsystem owns one; sprites reach it through current(). What a frame shows never
// depends on the threads: a draw that needs a picture waits for it (or draws it itself when no worker has
// started on it yet).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ArtCache.h"

namespace engine {

class SvgArt;
class Texture;

class ArtRasterizer {
public:
    // A picture asked for; finished by a worker or by take().
    struct Job;

    // `cacheDir` empty: no disk cache. `threads` 0: everything is drawn on the thread that asks.
    // `shippedCache`: the folder holds pictures shipped with the program, only read (ArtCache::Shipped).
    ArtRasterizer(std::filesystem::path cacheDir, int threads, bool shippedCache = false);
    // Waits for the jobs being drawn; queued ones are dropped.
    ~ArtRasterizer();
    ArtRasterizer(const ArtRasterizer&) = delete;
    ArtRasterizer& operator=(const ArtRasterizer&) = delete;

    // The rasterizer of the running engine's render subsystem, or null (then sprites draw on the spot,
    // without a cache). Main thread.
    static ArtRasterizer* current();

    // Queues the picture of `art` (+ variant) at `scale` texture pixels per art pixel. Main thread.
    std::shared_ptr<Job> request(std::shared_ptr<const SvgArt> art, const std::string& variant, float scale);
    // The job's picture, waiting for it when a worker has it; null with `error` set when it cannot be drawn.
    std::shared_ptr<Texture> take(Job& job, std::string& error);
    // Draws on the calling thread through this rasterizer's cache, counted like a job. Thread-safe.
    std::shared_ptr<Texture> drawHere(const SvgArt& art, const std::string& variant, float scale,
                                      std::string& error);
    // Draws on the calling thread through `cache` (may be null).
    static std::shared_ptr<Texture> draw(const ArtCache* cache, const SvgArt& art, const std::string& variant,
                                         float scale, std::string& error);

    // Logical pixels per world unit of the main camera: the size sprites are drawn at unless shown larger.
    float screenPixelsPerUnit() const { return screenPixelsPerUnit_; }
    void setScreenPixelsPerUnit(float v) { screenPixelsPerUnit_ = v > 0 ? v : screenPixelsPerUnit_; }

    // Off: request() is refused (sprites then draw their pictures when first drawn, if ever).
    void setPrefetchEnabled(bool on) { prefetch_ = on; }
    bool isPrefetchEnabled() const { return prefetch_; }

    const ArtCache& cache() const { return cache_; }
    // Pictures drawn by librsvg and pictures read from the disk cache since start.
    long drawnCount() const { return drawn_; }
    long cachedCount() const { return cached_; }

private:
    std::shared_ptr<Texture> run(Job& job, std::string& error);
    void workerLoop();

    ArtCache cache_;
    int threadCount_;
    float screenPixelsPerUnit_ = 128.0f;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    bool prefetch_ = true;
    std::atomic<long> drawn_{0}, cached_{0};
};

}  // namespace engine
