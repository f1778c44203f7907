#pragma once
// The render subsystem: draws into the app's window (window runs) or an offscreen surface (headless) each frame
// — world drawables through the main camera, then screen-space ones, then the debug overlay — and advances
// particle systems. Headless frames are drawn by SDL's software renderer and need no display.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Subsystem.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class Texture;

class RenderSubsystem final : public Subsystem {
public:
    // Headless: an offscreen 720×1280 surface. Otherwise nothing draws until the app attaches its window.
    explicit RenderSubsystem(bool headless);
    ~RenderSubsystem() override;
    // The render subsystem of the running engine, or null.
    static RenderSubsystem* instance();

    const char* name() const override { return "render"; }
    void animate() override;
    void render() override;
    void endFrame() override;

    // Makes a renderer for the window the app opened (not owned; it must outlive this subsystem) and
    // draws into it from now on. False with `error` set when no renderer can be made for it.
    bool attachWindow(SDL_Window* window, std::string& error);
    // Null when no renderer could be made.
    SdlRenderer* renderer() const { return renderer_.get(); }
    bool hasWindow() const { return windowed_ && renderer_ != nullptr; }

    // Off: every world drawable is drawn every frame (tests compare the cached frames with it).
    void setLayerCacheEnabled(bool on) { layerCacheEnabled_ = on, cachedHashes_.clear(), fromCache_ = 0; }
    // World drawables drawn from the layer cache in the last frame.
    size_t layerCacheCount() const { return fromCache_; }
    // Off: frames are not drawn at all (benchmarks of the simulation); particles still advance.
    void setDrawingEnabled(bool on) {
        drawing_ = on;
        // Frames that are never drawn need no pictures drawn ahead.
        art_->setPrefetchEnabled(on);
    }
    bool isDrawingEnabled() const { return drawing_; }
    // Output size of the offscreen surface (headless; the logical view is letterboxed into it).
    bool setOutputSize(int width, int height);
    // Frames drawn so far.
    long framesDrawn() const { return framesDrawn_; }
    // The whole output of the last frame, letterbox bars included.
    std::unique_ptr<Texture> readOutput() const;
    DebugOverlay& overlay() { return overlay_; }
    // Draws vector sprites (worker threads, disk cache in <data folder>/cache/art).
    ArtRasterizer& art() { return *art_; }

private:
    struct Entry {
        int layer, order;
        Drawable* drawable;
    };
    std::unique_ptr<ArtRasterizer> art_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool windowed_ = false;
    bool drawing_ = true;
    long framesDrawn_ = 0;
    // Draws the world list, the settled bottom of it from the layer cache.
    void drawWorld(const Camera* camera);

    std::vector<Entry> world_, screen_;
    // The layer cache: per world entry at the bottom, its hash last frame and how many frames it held.
    std::vector<uint64_t> lastHashes_, hashes_;
    std::vector<int> heldFrames_;
    std::vector<uint64_t> cachedHashes_;  // the entries the cached picture holds
    uint64_t cachedCamera_ = 0;
    uint64_t lastCamera_ = 0;  // the camera of the frame before
    size_t fromCache_ = 0;
    bool layerCacheEnabled_ = true;
    DebugOverlay overlay_;
    uint64_t lastCounter_ = 0;
    double frameSeconds_ = 0;
};

}  // namespace engine
