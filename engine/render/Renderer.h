#pragma once
// The drawing interface every visible thing uses. Coordinates are logical screen pixels of the 720×1280
// portrait view: origin at the top left, y down. The window letterboxes this view; headless runs draw the
// same frames on an offscreen software surface.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;
class Camera;

struct Vertex {
    Vec2 position;  // logical screen pixels
    Color color;
    Vec2 uv;  // 0..1 over the texture
};

class Renderer {
public:
    static constexpr int kLogicalWidth = 720;
    static constexpr int kLogicalHeight = 1280;
    virtual ~Renderer() = default;
    // Draw calls, valid only inside Drawable::draw. `src` is in texture pixels (width 0 = whole texture);
    // `dst` in logical pixels; the rotation (degrees, counter-clockwise on screen) turns around `pivot`,
    // given in pixels from dst's top-left corner.
    virtual void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees,
                             Vec2 pivot, Color tint, bool flipX = false, bool flipY = false) = 0;
    // Triangles (three indices each), textured when `texture` is not null.
    virtual void drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void fillRect(const Rect& dst, Color color) = 0;
    virtual void drawLine(Vec2 a, Vec2 b, Color color) = 0;
    // Restricts drawing to a rectangle until the matching pop.
    virtual void pushClip(const Rect& clip) = 0;
    virtual void popClip() = 0;
};

// Something drawn each frame. Register it while it should be drawn (usually onEnable/onDisable).
// The frame draws the world drawables first, sorted by (layer, order, registration), through the main
// camera; then the screen-space drawables sorted the same way.
class Drawable {
public:
    virtual ~Drawable();
    // Sorting layer value: content names map to values through sortingLayerValue().
    virtual int drawLayer() const = 0;
    virtual int drawOrder() const = 0;
    // Screen overlays (UI canvases) draw after the world, in screen pixels.
    virtual bool isScreenSpace() const { return false; }
    // Draws; `camera` is the main camera (null if the scene has none).
    virtual void draw(Renderer& renderer, const Camera* camera) = 0;
    // What draw() would put on screen now, as a hash (camera aside), or 0 when it cannot tell. Drawables
    // at the bottom of the world whose hash holds still are drawn once into a cached picture.
    virtual uint64_t drawStateHash() const { return 0; }

    static void add(Drawable* d);
    static void remove(Drawable* d);
    // Every registered drawable, in registration order.
    static const std::vector<Drawable*>& all();
};

// Sorting layer names in drawing order; unknown names map to 0 ("Default").
// "Background" -10, "Default" 0, "Foreground" 10, "Effects" 20, "UI" 30.
int sortingLayerValue(const std::string& name);

}  // namespace engine
