/*
 * Advances a running whole-degree angle on each update and writes it to the transform, with local
 * x and y rotation held at 0.
 */
#include "game/world/RotateItem.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace game {

void RotateItem::update() {
    if (speed == 0) return;
    // Tested before the step: from rotate 0 at speed 1 the first frame logs, and the next one sees
    // 1 and stays quiet.
    if (rotate == 0) engine::Log::info("moving: \"" + gameObject().name() + "\" spins");
    rotate += speed;
    transform().setLocalEulerAngles({0, 0, float(rotate)});
}

}  // namespace game
