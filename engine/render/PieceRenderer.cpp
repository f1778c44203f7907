/*
 * Draws a textured convex polygon as a fan of triangles around its first point. setPiece stores
 * the outline and derives one texture coordinate per point; draw then projects the points through
 * the camera and hands the triangles to the renderer.
 */
#include "engine/render/PieceRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void PieceRenderer::describe(TypeInfo<PieceRenderer>& t) {
    t.field("sprite", &PieceRenderer::sprite)
        .field("points", &PieceRenderer::points)
        .field("uvs", &PieceRenderer::uvs)
        .property("color", &PieceRenderer::color, &PieceRenderer::setColor)
        .field("sortingLayer", &PieceRenderer::sortingLayer)
        .field("sortingOrder", &PieceRenderer::sortingOrder);
}

void PieceRenderer::setPiece(Sprite* source, std::vector<Vec2> localPoints) {
    sprite = source;
    points = std::move(localPoints);
    uvs.clear();
    if (!source) return;
    uvs.reserve(points.size());
    for (Vec2 p : points) uvs.push_back(source->localToUv(p));
}

void PieceRenderer::draw(Renderer& renderer, const Camera* camera) {
    const Sprite* s = sprite.get();
    // points and uvs are public and can be set apart, so a length mismatch skips the draw instead
    // of indexing past uvs.
    if (!camera || !s || points.size() < 3 || uvs.size() != points.size() || color_.a <= 0) return;
    vertices_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        vertices_[i] = {camera->worldToScreen(transform().transformPoint(Vec3(points[i], 0))), color_,
                        uvs[i]};
    indices_.clear();
    // Five points give (0,1,2), (0,2,3), (0,3,4); the fan relies on the outline being convex.
    for (int i = 1; i + 1 < int(points.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    renderer.drawGeometry(&s->texture(), vertices_, indices_);
}

}  // namespace engine
