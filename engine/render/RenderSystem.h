#pragma once
// The render subsystem: owns the window (window runs) or the offscreen surface (headless), draws each frame
// — world drawables through the main camera, then screen-space ones, then the debug overlay — and advances
// particle systems. Headless frames are drawn by SDL's software renderer and need no display.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Subsystem.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class Window;
class Texture;

class RenderSystem final : public Subsystem {
public:
    // Headless: an offscreen 720×1280 surface. Otherwise a window; when none can be opened, windowError()
    // says why and nothing draws.
    explicit RenderSystem(bool headless);
    ~RenderSystem() override;
    // The render subsystem of the running engine, or null.
    static RenderSystem* instance();

    const char* name() const override { return "render"; }
    void beginFrame() override;
    void animate() override;
    void render() override;
    void endFrame() override;

    // Null when no renderer could be made.
    SdlRenderer* renderer() const { return renderer_.get(); }
    Window* window() const { return window_.get(); }
    bool hasWindow() const { return window_ != nullptr && renderer_ != nullptr; }
    const std::string& windowError() const { return windowError_; }

    // Off: frames are not drawn at all (benchmarks of the simulation); particles still advance.
    void setDrawingEnabled(bool on) { drawing_ = on; }
    bool isDrawingEnabled() const { return drawing_; }
    // Output size of the offscreen surface (headless; the logical view is letterboxed into it).
    bool setOutputSize(int width, int height);
    // Frames drawn so far.
    long framesDrawn() const { return framesDrawn_; }
    // The whole output of the last frame, letterbox bars included.
    std::unique_ptr<Texture> readOutput() const;
    DebugOverlay& overlay() { return overlay_; }

private:
    struct Entry {
        int layer, order;
        Drawable* drawable;
    };
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::string windowError_;
    bool drawing_ = true;
    long framesDrawn_ = 0;
    std::vector<Entry> world_, screen_;
    DebugOverlay overlay_;
    uint64_t lastCounter_ = 0;
    double frameSeconds_ = 0;
};

}  // namespace engine
