/*
 * Draws the skeleton's current poses in a canvas, multiplying figure units by pixelsPerUnit before
 * the node's screen transform.
 */
#include "engine/anim/SkeletonGraphic.h"

namespace engine {

void SkeletonGraphic::drawInCanvas(Renderer& renderer, const ui::UiNode& node) {
    const float ppu = pixelsPerUnit;
    drawSkeletonParts(renderer, *this, poses(), color(), sprites_, ppu, [&node, ppu](Vec2 p) {
        return node.toScreen.apply({p.x * ppu, p.y * ppu});
    });
}

}  // namespace engine
