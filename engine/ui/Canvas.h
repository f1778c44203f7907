#pragma once
// Canvas: the root of a UI tree. A screen overlay scales its reference resolution to the logical view and
// draws after the world; a world-space canvas maps its pixels through its Transform into the world (a
// local scale of 0.01 makes 100 canvas pixels one world unit) and draws among the world drawables with
// its sorting layer. Inside a canvas the hierarchy decides the order: later siblings and children draw on
// top. Canvases sort by (sorting layer, sorting order). A canvas under another canvas is part of it.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiNode.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Behaviour, public Drawable {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The layout size designers work in (canvas pixels); the overlay scales it to the 720×1280 view.
    Vec2 referenceResolution{720, 1280};
    // 0 fits the width, 1 the height, in between blends them (logarithmically).
    float matchWidthOrHeight = 0.5f;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Logical screen pixels per canvas pixel of an overlay (1 for the default resolution).
    float scaleFactor() const;
    // The canvas's own rectangle (pivot-relative, canvas pixels) and its map to the screen this frame.
    // `camera` is used by world-space canvases (null: the main camera).
    UiNode rootNode(const Camera* camera = nullptr) const;
    // The root canvas this canvas belongs to (itself when it is a root).
    bool isRootCanvas() const;

    // Visits every active object of the canvas in drawing order with its geometry.
    void walk(const std::function<void(GameObject&, const UiNode&)>& visit,
              const Camera* camera = nullptr) const;

    // Geometry of `object` if it lies under an enabled canvas; false otherwise.
    static bool nodeOf(const GameObject& object, UiNode& out, const Camera* camera = nullptr);
    // The enabled root canvases, topmost first (the order taps are tested in).
    static std::vector<Canvas*> rootsTopFirst();

    // Drawable
    int drawLayer() const override;
    int drawOrder() const override { return sortingOrder; }
    bool isScreenSpace() const override { return renderMode == RenderMode::ScreenSpaceOverlay; }
    void draw(Renderer& renderer, const Camera* camera) override;

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

    static void describe(TypeInfo<Canvas>& t);

private:
    void refreshRegistration();
    bool registered_ = false;
};

// The layout of `child` inside a parent with geometry `parent`.
UiNode childNode(const GameObject& child, const UiNode& parent);

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::RenderMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::RenderMode, const char*> names[] = {
        {ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {ui::RenderMode::WorldSpace, "WorldSpace"}};
};
}  // namespace engine
