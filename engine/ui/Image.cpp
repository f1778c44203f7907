#include "engine/ui/Image.h"

namespace engine::ui {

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
    Rect local, uv;
    filledArea(node.rect, local, uv);
    drawQuad(renderer, node, local, nullptr, uv, drawColor());
}

void Image::describe(TypeInfo<Image>& t) {
    t.base<Graphic>()
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount);
}

}  // namespace engine::ui
