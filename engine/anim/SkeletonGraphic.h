#pragma once
// SkeletonGraphic: a skeleton figure inside a UI canvas (the menu character, the farm's sheep), drawn by
// the canvas in hierarchy order, its object's pivot at the figure's origin.
//
//   { "type": "SkeletonGraphic", "skeletonData": "@skeletons/menu_character", "animationName": "idle",
//     "initialSkinName": "IDLE" }
#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/CanvasDrawn.h"

namespace engine {

class SkeletonGraphic : public SkeletonPlayer, public ui::CanvasDrawn {
public:
    // Canvas pixels per world unit of the skeleton data.
    float pixelsPerUnit = 100;

    bool isDrawnInCanvas() const override { return isActiveAndEnabled(); }
    void drawInCanvas(Renderer& renderer, const ui::UiNode& node) override;

    static void describe(TypeInfo<SkeletonGraphic>& t) {
        t.base<SkeletonPlayer>();
        t.field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit);
    }

private:
    SkeletonSprites sprites_;
};

}  // namespace engine
