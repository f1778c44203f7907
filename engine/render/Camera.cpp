// Orthographic camera maths. Interim version for the UI work; the drawing branch owns this file.
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> v;
    return v;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::worldUnitsPerPixel() const { return 2.0f * orthographicSize / float(Renderer::kLogicalHeight); }

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 c = transform().position();
    float upp = worldUnitsPerPixel();
    return {Renderer::kLogicalWidth * 0.5f + (world.x - c.x) / upp,
            Renderer::kLogicalHeight * 0.5f - (world.y - c.y) / upp};
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    Vec3 c = transform().position();
    float upp = worldUnitsPerPixel();
    return {c.x + (screen.x - Renderer::kLogicalWidth * 0.5f) * upp,
            c.y - (screen.y - Renderer::kLogicalHeight * 0.5f) * upp, c.z + depth};
}

Rect Camera::visibleWorldRect() const {
    Vec3 c = transform().position();
    float h = 2 * orthographicSize, w = h * Renderer::kLogicalWidth / float(Renderer::kLogicalHeight);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("fieldOfView", &Camera::fieldOfView);
}

void Camera::onEnable() { cameras().push_back(this); }
void Camera::onDisable() { std::erase(cameras(), this); }

}  // namespace engine
