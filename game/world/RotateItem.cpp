#include "game/world/RotateItem.h"

#include "engine/object/Transform.h"

namespace game {

void RotateItem::update() {
    if (speed == 0) return;
    rotate += speed;
    transform().setLocalEulerAngles({0, 0, float(rotate)});
}

}  // namespace game
