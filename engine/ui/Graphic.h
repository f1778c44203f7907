#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). It has a colour (tint, alpha
// included) and may be a raycast target: taps are tested against raycast targets only, topmost first.
#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiNode.h"

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace engine::ui {

class Graphic : public Behaviour, public Tintable {
public:
    Color colour{1, 1, 1, 1};
    // Whether taps can land on this graphic (they then go to the nearest handler on it or its parents).
    bool raycastTarget = true;
    // A raycast target that takes taps anywhere on the screen, whatever its own rectangle or scale: a
    // dialog's dimmer, which must hold the screen from the dialog's first frame, while its zoom-in still
    // has it at scale 0, until the dialog is gone.
    bool coversScreen = false;

    Color color() const override { return colour; }
    void setColor(Color c) override { colour = c; }
    // A multiplier set by a button's press/disabled feedback, on top of the colour (not a setting).
    Color stateTint{1, 1, 1, 1};
    // The colour the graphic is drawn with this frame.
    Color drawColor() const;

    // Draws the graphic with this frame's geometry; valid only inside a canvas's draw.
    virtual void drawGraphic(Renderer& renderer, const UiNode& node) = 0;
    // Whether a screen point hits the graphic (its rectangle by default).
    virtual bool hitTest(const UiNode& node, Vec2 screen) const { return node.contains(screen); }

    static void describe(TypeInfo<Graphic>& t);

protected:
    // Draws `local` (own-space rectangle) mapped to the screen, textured with the `uv` part of `texture`
    // (uv y runs down the texture) or filled when `texture` is null.
    static void drawQuad(Renderer& renderer, const UiNode& node, const Rect& local, const Texture* texture,
                         const Rect& uv, Color color);
};

}  // namespace engine::ui
