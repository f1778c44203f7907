/*
 * Turns a UI element's screen rectangle into a world position through the main camera, falling
 * back to the transform when either is lacking.
 */
#include "game/core/WorldPoint.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiNode.h"

namespace game {

engine::Vec3 worldPointOf(const engine::GameObject& target) {
    engine::ui::UiNode node;
    if (engine::ui::Canvas::nodeOf(target, node)) {
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::Rect r = node.screenBounds();
            // A rectangle at x 100, 40 wide, gives screen x 120.
            engine::Vec3 p = cam->screenToWorld({r.x + r.width / 2, r.y + r.height / 2});
            return {p.x, p.y, 0};
        }
    }
    return target.transform().position();
}

}  // namespace game
