/*
 * Ball and hook positions alone decide the chain: each lateUpdate places the links afresh, keeping
 * no state between frames.
 */
#include "game/actors/MaceControl.h"

#include <cmath>

#include "engine/object/Instantiate.h"

namespace game {

void MaceControl::start() {
    if (ball) ball->transform().setParent(nullptr, true);
}

void MaceControl::lateUpdate() {
    if (!ball || !hook) return;
    engine::Vec3 a = hook->position();
    engine::Vec3 b = ball->transform().position();
    // A ball straight below the hook gives -90 + 90 = 0, an unrotated link.
    float angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / 3.14159265f + 90.0f;
    size_t n = links.size();
    for (size_t i = 0; i < n; ++i) {
        if (!links[i]) continue;
        // Three links sit at 1/4, 2/4 and 3/4, never on either end.
        float f = float(i + 1) / float(n + 1);
        links[i]->setPosition({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z});
        links[i]->setLocalEulerAngles({0, 0, angle});
    }
}

void MaceControl::onDestroy() {
    if (ball) engine::destroy(ball.get());
}

}  // namespace game
