// Sprite maths without the loaders. Interim version for the UI work; the drawing branch owns this file.
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/object/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(texture ? std::move(texture) : std::make_shared<Texture>(1, 1)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
    if (rect_.width <= 0 || rect_.height <= 0) rect_ = {0, 0, float(texture_->width()), float(texture_->height())};
    Rect b = localBounds();
    outline_ = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
}

Sprite::~Sprite() = default;

Rect Sprite::localBounds() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void Sprite::setOutline(std::vector<Vec2> outline) {
    float area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) area += Vec2::cross(outline[i], outline[(i + 1) % n]);
    if (area < 0) std::reverse(outline.begin(), outline.end());
    outline_ = std::move(outline);
}

Vec2 Sprite::localToUv(Vec2 local) const {
    float px = rect_.x + (local.x / size().x + pivot_.x) * rect_.width;
    float py = rect_.y + (1 - (local.y / size().y + pivot_.y)) * rect_.height;
    float tw = float(std::max(1, texture_->width())), th = float(std::max(1, texture_->height()));
    return {px / tw, py / th};
}

Sprite* Sprite::find(const std::string& name) {
    return Resources::load<Sprite>(name.rfind("art/", 0) == 0 ? name : "art/" + name);
}

void registerSpriteLoader() {}

}  // namespace engine
