#include "engine/render/SpriteRenderer.h"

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
    const Vec2 local[4] = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
    for (int i = 0; i < 4; ++i) out[size_t(i)] = transform().transformPoint(Vec3(local[i], 0)).xy();
    return true;
}

void SpriteRenderer::draw(Renderer& renderer, const Camera* camera) {
    const Sprite* s = sprite.get();
    std::array<Vec2, 4> corners;
    if (!camera || !s || color_.a <= 0 || !worldCorners(corners)) return;
    const Texture& tex = s->texture();
    float tw = float(std::max(1, tex.width())), th = float(std::max(1, tex.height()));
    const Rect& r = s->rect();
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run top to bottom.
    const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {camera->worldToScreen(Vec3(corners[size_t(i)], 0)), color_, uv[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawGeometry(&tex, v, kIndices);
}

}  // namespace engine
