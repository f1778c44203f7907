#pragma once
// Orthographic camera: `orthographicSize` is half the visible height in world units; the visible width
// follows the 9:16 logical view. The first enabled camera tagged "MainCamera" is the main one.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class Camera : public Behaviour {
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.53f, 0.78f, 0.92f, 1};
    // Field of view (degrees) kept for the camera kit's dolly zoom; drawing is orthographic.
    float fieldOfView = 60.0f;

    // The main camera of the loaded scenes, or null.
    static Camera* main();
    // World point → logical screen pixels (top-left origin, y down).
    Vec2 worldToScreen(Vec3 world) const;
    // Logical screen pixels → world point at `depth` units in front of the camera.
    Vec3 screenToWorld(Vec2 screen, float depth = 10.0f) const;
    // World units per logical pixel.
    float worldUnitsPerPixel() const;
    // Visible world rectangle (x, y = bottom-left corner).
    Rect visibleWorldRect() const;

    static void describe(TypeInfo<Camera>& t);
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
