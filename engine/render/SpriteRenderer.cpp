/*
 * Puts a sprite on screen as one textured quad. onEnable() joins the drawables and gets the
 * picture started at the size the main camera would show it. draw() then projects the world
 * corners, measures from them how far the sprite is stretched, and asks for a texture that sharp.
 * drawStateHash() condenses the component's own state into one number.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Hash.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteRenderer::describe(TypeInfo<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .property("color", &SpriteRenderer::color, &SpriteRenderer::setColor)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

bool SpriteRenderer::worldCorners(std::array<Vec2, 4>& out) const {
    const Sprite* s = sprite.get();
    if (!s) return false;
    Rect b = s->localBounds();
    const Vec2 local[4] = {
        {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
    for (int i = 0; i < 4; ++i) out[size_t(i)] = transform().transformPoint(Vec3(local[i], 0)).xy();
    return true;
}

// The corners stand in for the transform, so a move, turn or scale changes the result. Density is
// included because the same sprite may meanwhile have been drawn sharper. The sprite counts by
// address, not by its pixels.
uint64_t SpriteRenderer::drawStateHash() const {
    const Sprite* s = sprite.get();
    std::array<Vec2, 4> corners;
    if (!s || !worldCorners(corners)) return 0;
    auto bytes = [](const auto& v) { return std::string_view(reinterpret_cast<const char*>(&v), sizeof v); };
    float density = s->density();
    const char flags[3] = {char(flipX), char(flipY), char(s->isPlaceholder())};
    uint64_t h = fnv1a(bytes(corners));
    h = fnv1a(bytes(color_), h);
    h = fnv1a(bytes(s), h);
    h = fnv1a(bytes(density), h);
    h = fnv1a({flags, sizeof flags}, h);
    // 0 is kept for having no sprite, so a real hash of 0 becomes 1.
    return h ? h : 1;
}

void SpriteRenderer::onEnable() {
    Drawable::add(this);
    // Start drawing the picture on a worker now, so the first frame that shows it need not wait.
    if (const Sprite* s = sprite.get()) {
        Camera* camera = Camera::main();
        float unitsPerPixel = camera ? camera->worldUnitsPerPixel() : 0.0f;
        Vec3 scale = transform().lossyScale();
        // With scale 2, 0.01 world units per pixel and 100 pixels per unit this is 2 / 0.01 / 100
        // = 2 logical pixels per sprite pixel.
        if (unitsPerPixel > 0)
            s->prefetch(std::max(std::fabs(scale.x), std::fabs(scale.y)) / unitsPerPixel /
                        s->pixelsPerUnit());
        else s->prefetch(0);
    }
}

void SpriteRenderer::draw(Renderer& renderer, const Camera* camera) {
    const Sprite* s = sprite.get();
    std::array<Vec2, 4> corners;
    if (!camera || !s || color_.a <= 0 || !worldCorners(corners)) return;
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = camera->worldToScreen(Vec3(corners[size_t(i)], 0));
    // Logical pixels per sprite pixel along the longer-stretched edge: the picture is drawn that sharp.
    const Rect& r = s->rect();
    // A 100-pixel-wide sprite whose bottom edge spans 250 pixels gives 2.5. The floor keeps an
    // empty rect from dividing by zero.
    float shown = std::max((screen[1] - screen[0]).length() / std::max(1e-3f, r.width),
                           (screen[3] - screen[0]).length() / std::max(1e-3f, r.height));
    const Texture& tex = s->textureAt(shown);
    Rect uvr = s->uvRect();
    float u0 = uvr.x, u1 = uvr.x + uvr.width, v0 = uvr.y, v1 = uvr.y + uvr.height;
    // Flipping swaps texture coordinates, not corners, so the picture mirrors inside its own
    // rectangle and not around the pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run top to bottom.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {screen[i], color_, uv[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawGeometry(&tex, v, kIndices);
}

}  // namespace engine
