#include "engine/render/RenderSubsystem.h"

#include <algorithm>
#include <thread>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace engine {

RenderSubsystem::RenderSubsystem(bool headless) {
    registerSpriteLoader();
    {
        std::filesystem::path cacheDir;
        bool shipped = false;
#ifdef __EMSCRIPTEN__
        // The page's pictures come drawn with it; the saved data (kept in the browser) holds none.
        cacheDir = "/art-cache";
        shipped = true;
#else
        if (Engine::exists() && !Engine::current().dataDir().empty())
            cacheDir = Engine::current().dataDir() / "cache" / "art";
#endif
        int cores = int(std::thread::hardware_concurrency());
        art_ = std::make_unique<ArtRasterizer>(cacheDir, std::clamp(cores - 1, 0, 3), shipped);
    }
    if (headless) {
        std::string error;
        renderer_ = SdlRenderer::createOffscreen(Renderer::kLogicalWidth, Renderer::kLogicalHeight, error);
        if (!renderer_) Log::error("render: " + error);
    }
}

RenderSubsystem::~RenderSubsystem() {
    renderer_.reset();
    art_.reset();
}

bool RenderSubsystem::attachWindow(SDL_Window* window, std::string& error) {
    std::string choice;
    auto renderer = SdlRenderer::createForWindow(window, true, error, &choice);
    if (!renderer) return false;
    Log::info(std::string("render: window renderer \"") + renderer->backendName() + "\" (" + choice + ")");
    renderer_ = std::move(renderer);
    windowed_ = true;
    cachedHashes_.clear();
    return true;
}

RenderSubsystem* RenderSubsystem::instance() {
    return Engine::exists() ? Engine::current().subsystem<RenderSubsystem>() : nullptr;
}

bool RenderSubsystem::setOutputSize(int width, int height) {
    // SdlRenderer drops its layer picture when the size changes, so the record of it goes too and
    // a later frame rebuilds it.
    cachedHashes_.clear();
    return renderer_ && renderer_->setOutputSize(width, height);
}

void RenderSubsystem::drawWorld(const Camera* camera) {
    // A drawable joins the cache once its picture has held for this many frames, so things coming to rest
    // one after another do not rebuild the cache each frame.
    constexpr int kSettleFrames = 30;
    size_t cached = 0;
    if (layerCacheEnabled_ && camera) {
        hashes_.clear();
        for (auto& e : world_) {
            uint64_t h = e.drawable->drawStateHash();
            if (!h) break;
            hashes_.push_back(h);
            // Only the first one still moving matters: what lies above it cannot join the cache anyway.
            if (hashes_.size() > lastHashes_.size() || lastHashes_[hashes_.size() - 1] != h) break;
        }
        heldFrames_.resize(hashes_.size(), 0);
        size_t settled = 0;
        for (size_t i = 0; i < hashes_.size(); ++i) {
            heldFrames_[i] = i < lastHashes_.size() && lastHashes_[i] == hashes_[i] ? heldFrames_[i] + 1 : 0;
            if (settled == i && heldFrames_[i] >= kSettleFrames) ++settled;
        }
        lastHashes_ = hashes_;
        const Transform& t = camera->transform();
        struct {
            Vec3 position;
            float turn, size;
            Color background;
        } view{t.position(), t.eulerAngles().z, camera->orthographicSize, camera->backgroundColor};
        uint64_t cameraHash = fnv1a({reinterpret_cast<const char*>(&view), sizeof view});
        const bool cameraMoving = cameraHash != lastCamera_;
        lastCamera_ = cameraHash;
        const bool layersHeld = !cachedHashes_.empty() && cachedHashes_.size() <= hashes_.size() &&
                                std::equal(cachedHashes_.begin(), cachedHashes_.end(), hashes_.begin());
        bool valid = layersHeld && cameraHash == cachedCamera_;
        if (layersHeld && !valid && cameraMoving) {
            // The camera moves (a blast shakes it): the layers are drawn themselves while it does, and the
            // picture is kept for when it comes back to rest; it is drawn anew where the camera stops.
            fromCache_ = 0;
            for (auto& e : world_) e.drawable->draw(*renderer_, camera);
            return;
        }
        if (!valid || settled > cachedHashes_.size()) {
            cachedHashes_.clear();
            if (settled > 0 && renderer_->beginLayerCache(camera->backgroundColor)) {
                for (size_t i = 0; i < settled; ++i) world_[i].drawable->draw(*renderer_, camera);
                renderer_->endLayerCache();
                cachedHashes_.assign(hashes_.begin(), hashes_.begin() + long(settled));
                cachedCamera_ = cameraHash;
            }
        }
        cached = cachedHashes_.size();
        if (cached > 0) renderer_->drawLayerCache();
    }
    fromCache_ = cached;
    for (size_t i = cached; i < world_.size(); ++i) world_[i].drawable->draw(*renderer_, camera);
}

void RenderSubsystem::animate() {
    float dt = Time::deltaTime();
    // By index, not by iterator: a simulation never adds or removes systems, but the walk stays in bounds if
    // one ever does.
    const auto& systems = ParticleSystem::active();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->simulate(dt);
}

void RenderSubsystem::render() {
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_) frameSeconds_ = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (!drawing_ || !renderer_) return;

    Camera* camera = Camera::main();
    // 0.02 world units per pixel means 50 pixels per unit; the test also keeps the division away
    // from zero.
    if (camera && camera->worldUnitsPerPixel() > 0)
        art_->setScreenPixelsPerUnit(1.0f / camera->worldUnitsPerPixel());
    renderer_->beginFrame(camera ? camera->backgroundColor : Color::black());
    world_.clear();
    screen_.clear();
    for (Drawable* d : Drawable::all())
        (d->isScreenSpace() ? screen_ : world_).push_back({d->drawLayer(), d->drawOrder(), d});
    // Stable: equal keys keep registration order.
    auto byKey = [](const Entry& a, const Entry& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    };
    std::stable_sort(world_.begin(), world_.end(), byKey);
    std::stable_sort(screen_.begin(), screen_.end(), byKey);
    drawWorld(camera);
    for (auto& e : screen_) e.drawable->draw(*renderer_, camera);
    if (overlay_.isVisible()) {
        DebugOverlay::Stats stats;
        // Headless frames show their fixed frame time: a measured one would make the pixels differ from run to run.
        stats.frameSeconds = windowed_ ? frameSeconds_ : double(Time::unscaledDeltaTime());
        GameObject::forEachObject([&](GameObject&) { ++stats.objects; });
        stats.bodies = DebugOverlay::bodyCount();
        stats.drawables = int(world_.size() + screen_.size());
        for (auto* p : ParticleSystem::active()) stats.particles += p->particleCount();
        stats.textures = int(renderer_->cachedTextureCount());
        overlay_.draw(*renderer_, camera, stats);
    }
    renderer_->endFrame();
    ++framesDrawn_;
}

void RenderSubsystem::endFrame() {
    // Presented after the end-of-frame routines, so screen captures read the frame the player sees.
    if (drawing_ && renderer_ && windowed_) renderer_->present();
}

std::unique_ptr<Texture> RenderSubsystem::readOutput() const {
    if (!renderer_) return nullptr;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->readOutput(rgba, w, h)) return nullptr;
    return std::make_unique<Texture>(w, h, std::move(rgba));
}

}  // namespace engine
