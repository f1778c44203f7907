#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Rectangle and texture coordinates are cut by the same fraction, so the picture is revealed
// rather than squeezed. A horizontal fill of 0.25 from origin 1, on a rectangle 200 wide at x
// -100, gives local x 50, width 50 and uv x 0.75.
void Image::filledArea(const Rect& rect, Rect& local, Rect& uv) const {
    local = rect;
    uv = {0, 0, 1, 1};
    if (type != ImageType::Filled) return;
    float f = clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        local.width = rect.width * f;
        uv.width = f;
        if (fillOrigin == 1) {
            local.x = rect.x + rect.width - local.width;
            uv.x = 1 - f;
        }
    } else {
        local.height = rect.height * f;
        uv.height = f;
        if (fillOrigin == 1) local.y = rect.y + rect.height - local.height;
        else uv.y = 1 - f;  // texture rows run top to bottom
    }
}

void Image::drawGraphic(Renderer& renderer, const UiNode& node) {
    const Sprite* s = sprite.get();
    Rect area = node.rect;
    if (s && preserveAspect && s->rect().width > 0 && s->rect().height > 0 && area.width > 0 &&
        area.height > 0) {
        float aspect = s->rect().width / s->rect().height;
        if (area.width / area.height > aspect) {
            float w = area.height * aspect;
            area.x += (area.width - w) / 2;
            area.width = w;
        } else {
            float h = area.width / aspect;
            area.y += (area.height - h) / 2;
            area.height = h;
        }
    }
    Rect local, uv;
    filledArea(area, local, uv);
    if (!s) return drawQuad(renderer, node, local, nullptr, uv, drawColor());
    // The fill's 0..1 coordinates are over the sprite; the sprite is a part of its texture.
    // Drawn at the size it covers on screen: the node's rect in canvas pixels, times the scale the node
    // shows at (a panel zooming in from twice its size gets its art drawn at that size, not stretched).
    const Rect& r = s->rect();
    const Affine2& m = node.toScreen;
    const float shown = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const Texture& tex = s->textureAt(
        r.width > 0 ? std::max(area.width / r.width, area.height / r.height) * std::max(shown, 1.0f) : 1.0f);
    const Rect su = s->uvRect();
    Rect texUv{su.x + uv.x * su.width, su.y + uv.y * su.height, uv.width * su.width, uv.height * su.height};
    drawQuad(renderer, node, local, &tex, texUv, drawColor());
}

void Image::setSprite(std::shared_ptr<Sprite> s) {
    // The reference is taken before the move empties the argument.
    sprite = Ref<Sprite>(s.get());
    ownedSprite_ = std::move(s);
}

void Image::copyFrom(const Component& source, Remap&) {
    if (auto* src = dynamic_cast<const Image*>(&source)) ownedSprite_ = src->ownedSprite_;
}

void Image::setNativeSize() {
    auto* rt = getComponent<RectTransform>();
    if (!rt || !sprite) return;
    // Equal anchors span nothing, so sizeDelta alone becomes the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect().width, sprite->rect().height};
}

void Image::describe(TypeInfo<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount);
}

}  // namespace engine::ui
