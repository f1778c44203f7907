#pragma once
// The SDL2 backend of Renderer. Every frame is drawn into a 720×1280 canvas texture, then copied
// letterboxed onto the output: a window (accelerated renderer) or, headless, an offscreen surface drawn by
// SDL's software renderer. An offscreen surface of exactly the logical size is drawn on directly (no
// canvas, no copy); so is a window that draws in software, on a surface of the logical size that present()
// copies letterboxed onto the window's own surface. Screen capture reads the canvas (or that surface), so it
// holds the last drawn frame.
//
// Headless at the logical size, triangles and quads each of one colour (sprites, pieces, UI images and
// panels, a particle system's batch) are drawn by SoftRaster straight into the surface, rotated or not alike,
// from a copy of each texture in the surface's own pixel layout, and the layer cache is a copy of the
// surface's pixels. Elsewhere axis-aligned quads take SDL's copy and fill paths, several times faster in
// software than its textured triangles; everything else is drawn as SDL's triangles.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Texture;

class SdlRenderer final : public Renderer {
public:
    // A software renderer on an offscreen surface of `width` × `height` output pixels. Needs no display.
    // Null with `error` set on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error);
    // The renderer of a window: SDL's GL one with vsync as asked, or its software one (presented on the
    // window's surface) where GL would be a software rasterizer too (see RendererChoice.h) or fails. `choice`, if
    // given, gets why. The window must outlive the renderer.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync, std::string& error,
                                                        std::string* choice = nullptr);
    ~SdlRenderer() override;

    // Starts a frame on the canvas, cleared to `background`.
    void beginFrame(Color background);
    // Copies the canvas letterboxed onto the output (black bars).
    void endFrame();
    // Shows the output (windows only; nothing for the offscreen surface).
    void present();

    // Resizes the offscreen surface (ignored for windows).
    bool setOutputSize(int width, int height);
    // Output size in pixels, and the part of it the logical view covers.
    void outputSize(int& width, int& height) const;
    SDL_Rect letterbox() const;
    // Reads a rectangle of the canvas (logical pixels, clamped to the view) as RGBA rows top to bottom.
    bool readCanvas(const SDL_Rect& rect, std::vector<uint8_t>& rgba);
    // Reads the whole output (bars included) as RGBA.
    bool readOutput(std::vector<uint8_t>& rgba, int& width, int& height);
    bool isSoftware() const { return software_; }
    const char* backendName() const;

    // Renderer
    void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees, Vec2 pivot,
                     Color tint, bool flipX, bool flipY) override;
    void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void fillRect(const Rect& dst, Color color) override;
    void drawLine(Vec2 a, Vec2 b, Color color) override;
    void pushClip(const Rect& clip) override;
    void popClip() override;

    // Uploaded textures kept in the cache (tests, overlay).
    size_t cachedTextureCount() const { return cache_.size(); }

    // The layer cache: a canvas-sized picture of the frame's static bottom layers. beginLayerCache starts
    // drawing into it (cleared to `background`), endLayerCache goes back to the frame; drawLayerCache copies
    // it onto the frame in place of the clear. Call between beginFrame and endFrame.
    bool beginLayerCache(Color background);
    void endLayerCache();
    void drawLayerCache();
    // Draws through SDL's textured triangles only (tests compare the copy path with it); drawing straight
    // into the surface stays on, since it draws the same pixels however a quad is turned.
    void setCopyPathEnabled(bool on) { copyPath_ = on; }
    // Draws one-colour triangles and quads into the surface itself where it can (on by default; tests turn
    // it off to compare with SDL's own drawing).
    void setDirectDrawingEnabled(bool on) { directDrawing_ = on; }

private:
    struct SdlDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct CachedTexture {
        std::unique_ptr<SDL_Texture, SdlDeleter> texture;
        uint64_t version = 0;
        int width = 0, height = 0;
        long lastUsed = 0;
    };

    // A texture's pixels in the frame's layout, kept while it is drawn straight into the surface.
    struct FramePixels {
        std::vector<uint32_t> argb;
        uint64_t version = 0;
        long lastUsed = 0;
    };

    SdlRenderer() = default;
    bool createCanvas(std::string& error);
    SDL_Texture* upload(const Texture& texture);
    void applyClip();
    SDL_Texture* frameTarget() const { return direct_ ? nullptr : canvas_.get(); }
    bool drawQuadByCopy(SDL_Texture* texture, const Texture* source, std::span<const Vertex> v,
                        std::span<const int> indices);
    // Whether frames are drawn straight into surface_ by SoftRaster.
    bool drawsDirect() const { return direct_ && directDrawing_ && surface_; }
    bool drawDirect(const Texture* texture, std::span<const Vertex> v, std::span<const int> indices);
    // `texture`'s pixels as SoftRaster reads them, converted on first use and after a change.
    const std::vector<uint32_t>& framePixels(const Texture& texture);

    std::unique_ptr<SDL_Surface, SdlDeleter> surface_;  // offscreen output only
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    std::unique_ptr<SDL_Texture, SdlDeleter> canvas_;
    std::unique_ptr<SDL_Texture, SdlDeleter> layerCache_;
    // Headless at the logical size: frames are drawn straight onto the output surface.
    bool direct_ = false;
    bool copyPath_ = true;
    bool directDrawing_ = true;
    // The layer cache when drawing direct: the surface's pixels once the cached layers were drawn on it.
    std::vector<uint32_t> cachePixels_;
    bool cacheOnFrame_ = false;  // this frame's surface already shows the cache (it was built on it)
    // The frame's clear, done before the first drawing unless the layer cache's copy covers it.
    bool clearPending_ = false;
    SDL_Color clearColor_{};
    void settleClear();
    std::vector<uint8_t> scratchPixels_;
    SDL_Window* window_ = nullptr;
    bool software_ = false;
    long frame_ = 0;
    // Keyed by the texture's instance id: ids are never reused, so a dead texture cannot alias a new one.
    std::unordered_map<uint64_t, CachedTexture> cache_;
    std::unordered_map<uint64_t, FramePixels> framePixels_;  // by instance id, as cache_
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratchVertices_;
};

}  // namespace engine
