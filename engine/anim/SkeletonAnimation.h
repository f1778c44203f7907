#pragma once
// SkeletonAnimation: a skeleton figure in the world (sheep, balloons), drawn by sorting layer and order.
//
//   { "type": "SkeletonAnimation", "skeletonData": "@skeletons/sheep", "animationName": "stand",
//     "loop": true, "sortingLayer": "Default", "sortingOrder": 5 }
#include "engine/anim/SkeletonPlayer.h"

namespace engine {

class SkeletonAnimation : public SkeletonPlayer {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool drawsInWorld() const override { return true; }
    std::string drawLayerName() const override { return sortingLayer; }
    int drawOrderValue() const override { return sortingOrder; }
    static void describe(TypeInfo<SkeletonAnimation>& t) {
        t.base<SkeletonPlayer>();
        t.field("sortingLayer", &SkeletonAnimation::sortingLayer)
            .field("sortingOrder", &SkeletonAnimation::sortingOrder);
    }
};

}  // namespace engine
