/*
 * Draws pictures through a shared disk cache, either on worker threads or on the thread that needs
 * them. request() queues a job, workerLoop() or take() claims it, and both draw it with run() and
 * drawHere(), which try the cache before rasterizing. Two kinds of lock divide the state: mutex_
 * guards the queue and the stop flag, while a job's own mutex guards its progress and result.
 * Neither is held during drawing.
 */
#include "engine/render/ArtRasterizer.h"

#include "engine/render/RenderSubsystem.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
enum State { kQueued, kRunning, kDone };
}  // namespace

// Whoever moves the state from kQueued to kRunning, under the mutex, is the only one to draw. The
// inputs are set before queueing and not changed afterwards, so they are read without the lock;
// texture and error count only at kDone.
struct ArtRasterizer::Job {
    std::shared_ptr<const SvgArt> art;
    std::string variant;
    float scale = 1;
    std::mutex mutex;
    std::condition_variable done;
    State state = kQueued;
    std::shared_ptr<Texture> texture;
    std::string error;
};

namespace {
// ArtCache holds a mutex and atomics and cannot be moved, so these returns build the object
// directly in cache_.
ArtCache makeCache(std::filesystem::path dir, bool shipped) {
    if (shipped) return ArtCache(std::move(dir), ArtCache::Shipped{});
    return ArtCache(std::move(dir));
}
}  // namespace

ArtRasterizer::ArtRasterizer(std::filesystem::path cacheDir, int threads, bool shippedCache)
    : cache_(makeCache(std::move(cacheDir), shippedCache)), threadCount_(std::max(0, threads)) {}

ArtRasterizer::~ArtRasterizer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or a worker that has just tested the condition but not yet gone to
        // sleep could miss the wake-up and never be joined.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

ArtRasterizer* ArtRasterizer::current() {
    RenderSubsystem* render = RenderSubsystem::instance();
    return render ? &render->art() : nullptr;
}

std::shared_ptr<ArtRasterizer::Job> ArtRasterizer::request(std::shared_ptr<const SvgArt> art,
                                                           const std::string& variant, float scale) {
    auto job = std::make_shared<Job>();
    job->art = std::move(art);
    job->variant = variant;
    job->scale = scale;
    // Without workers the job stays kQueued, and take() draws it.
    if (threadCount_ == 0) return job;
    {
        std::lock_guard lock(mutex_);
        // Workers start with the first picture asked for: runs that draw nothing never start them.
        if (threads_.empty())
            for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { workerLoop(); });
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

std::shared_ptr<Texture> ArtRasterizer::take(Job& job, std::string& error) {
    std::unique_lock lock(job.mutex);
    if (job.state == kQueued) {
        // No worker has it yet: drawing it here is faster than waiting for one.
        job.state = kRunning;
        // Unlocked while drawing: a worker that pops this job meanwhile sees kRunning and skips it
        // without waiting.
        lock.unlock();
        std::string e;
        auto t = run(job, e);
        lock.lock();
        job.texture = std::move(t);
        job.error = std::move(e);
        job.state = kDone;
        job.done.notify_all();
    }
    job.done.wait(lock, [&] { return job.state == kDone; });
    error = job.error;
    return job.texture;
}

std::shared_ptr<Texture> ArtRasterizer::draw(const ArtCache* cache, const SvgArt& art,
                                             const std::string& variant, float scale, std::string& error) {
    int w = 0, h = 0;
    art.pixelSize(scale, w, h);
    if (cache)
        if (auto t = cache->load(art.hash(), variant, w, h)) return t;
    auto t = art.rasterize(variant, scale, error);
    if (t && cache) cache->store(art.hash(), variant, *t);
    return t;
}

std::shared_ptr<Texture> ArtRasterizer::run(Job& job, std::string& error) {
    return drawHere(*job.art, job.variant, job.scale, error);
}

std::shared_ptr<Texture> ArtRasterizer::drawHere(const SvgArt& art, const std::string& variant, float scale,
                                                 std::string& error) {
    int w = 0, h = 0;
    art.pixelSize(scale, w, h);
    if (auto t = cache_.load(art.hash(), variant, w, h)) {
        ++cached_;
        return t;
    }
    auto t = art.rasterize(variant, scale, error);
    if (!t) return nullptr;
    ++drawn_;
    // The lookup above uses the size from pixelSize(), but store() names the entry by the
    // texture's own size. The two must agree, or the picture is never found again.
    cache_.store(art.hash(), variant, *t);
    return t;
}

void ArtRasterizer::workerLoop() {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        {
            std::lock_guard lock(job->mutex);
            // take() claimed this job while it was still in the queue, so it is dropped here.
            if (job->state != kQueued) continue;
            job->state = kRunning;
        }
        std::string error;
        auto t = run(*job, error);
        // Declared after the job pointer, so it is released first, while the job and its mutex
        // still exist, even if this was the last reference.
        std::lock_guard lock(job->mutex);
        job->texture = std::move(t);
        job->error = std::move(error);
        job->state = kDone;
        job->done.notify_all();
    }
}

}  // namespace engine
