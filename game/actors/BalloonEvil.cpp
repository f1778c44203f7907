#include "game/actors/BalloonEvil.h"

namespace game {

void BalloonEvil::forceDestroy(engine::Transform*) {
    ++destroyRequests_;
    if (killed) return;
    killed = true;
}

}  // namespace game
