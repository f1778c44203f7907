/*
 * Shared drawing for canvas graphics: combines the colour with the state tint and sends a
 * rectangle to the renderer as a textured or plain quad.
 */
#include "engine/ui/Graphic.h"

#include <array>

#include "engine/render/Renderer.h"

namespace engine::ui {

Color Graphic::drawColor() const {
    return {colour.r * stateTint.r, colour.g * stateTint.g, colour.b * stateTint.b, colour.a * stateTint.a};
}

void Graphic::drawQuad(Renderer& renderer, const UiNode& node, const Rect& local, const Texture* texture,
                       const Rect& uv, Color color) {
    if (color.a <= 0 || local.width == 0 || local.height == 0) return;
    const Affine2& m = node.toScreen;
    float x0 = local.x, x1 = local.x + local.width, y0 = local.y, y1 = local.y + local.height;
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // Own space is y up; the texture's first row is its top.
    std::array<Vertex, 4> v{
        Vertex{m.apply({x0, y1}), color, {u0, v0}}, Vertex{m.apply({x1, y1}), color, {u1, v0}},
        Vertex{m.apply({x1, y0}), color, {u1, v1}}, Vertex{m.apply({x0, y0}), color, {u0, v1}}};
    // Two triangles sharing the diagonal from the top-left vertex (0) to the bottom-right one (2).
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    renderer.drawGeometry(texture, v, kIndices);
}

void Graphic::describe(TypeInfo<Graphic>& t) {
    // stateTint is not registered here, as it is runtime feedback.
    t.field("color", &Graphic::colour)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("coversScreen", &Graphic::coversScreen);
}

}  // namespace engine::ui
