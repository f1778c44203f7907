/*
 * Maps between world units and logical pixels for an orthographic view and tracks which cameras
 * are enabled. onEnable() and onDisable() maintain a list held per engine, which main() searches
 * in the order of enabling. The conversions all take their scale from worldUnitsPerPixel(), so the
 * point mappings and the visible rectangle agree.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
struct EnabledCameras {
    std::vector<Camera*> list;
};
std::vector<Camera*>& enabledCameras() { return Engine::currentModuleState<EnabledCameras>().list; }
constexpr float kHalfWidth = Renderer::kLogicalWidth * 0.5f;
constexpr float kHalfHeight = Renderer::kLogicalHeight * 0.5f;
}  // namespace

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("fieldOfView", &Camera::fieldOfView);
}

void Camera::onEnable() {
    auto& cams = enabledCameras();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

// A camera enabled again later joins at the end of the list, so another tagged one may take over
// as main.
void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    for (Camera* c : enabledCameras())
        if (c->gameObject().compareTag("MainCamera") && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

float Camera::worldUnitsPerPixel() const {
    // Keeps the scale above zero, since worldToScreen() divides by it; a size of zero or less acts
    // as 1e-6.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return 2.0f * size / float(Renderer::kLogicalHeight);
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 c = transform().position();
    float ppu = 1.0f / worldUnitsPerPixel();
    // The camera's position lands at the centre of the view; y is subtracted because it grows
    // downwards on screen.
    return {kHalfWidth + (world.x - c.x) * ppu, kHalfHeight - (world.y - c.y) * ppu};
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    Vec3 c = transform().position();
    float upp = worldUnitsPerPixel();
    return {c.x + (screen.x - kHalfWidth) * upp, c.y - (screen.y - kHalfHeight) * upp, c.z + depth};
}

Rect Camera::visibleWorldRect() const {
    Vec3 c = transform().position();
    float upp = worldUnitsPerPixel();
    float w = Renderer::kLogicalWidth * upp, h = Renderer::kLogicalHeight * upp;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace engine
