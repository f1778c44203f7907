#include "game/world/RotateItem.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace game {

void RotateItem::update() {
    if (speed == 0) return;
    if (rotate == 0) engine::Log::info("moving: \"" + gameObject().name() + "\" spins");
    // Whole turns are dropped (the same angle), so the sum never overflows; it never comes back to 0.
    rotate = int((int64_t(rotate) + speed) % 360);
    if (rotate <= 0) rotate += 360;
    transform().setLocalEulerAngles({0, 0, float(rotate)});
}

}  // namespace game
