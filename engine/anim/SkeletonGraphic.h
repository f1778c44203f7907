#pragma once
// SkeletonGraphic: a skeleton figure inside a UI canvas (the menu character), drawn with the canvas.
//
//   { "type": "SkeletonGraphic", "skeletonData": "@skeletons/menu_character", "animationName": "idle",
//     "initialSkinName": "IDLE" }
#include "engine/anim/SkeletonPlayer.h"

namespace engine {

class SkeletonGraphic : public SkeletonPlayer {
public:
    // Pixels per world unit of the skeleton data inside the canvas.
    float pixelsPerUnit = 100;
    static void describe(TypeInfo<SkeletonGraphic>& t) {
        t.base<SkeletonPlayer>();
        t.field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit);
    }
};

}  // namespace engine
