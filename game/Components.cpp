// The one list that registers every game component type for content.
#include "engine/object/TypeRegistry.h"
#include "game/Game.h"

namespace game {

void registerGame() {
    static bool done = false;
    if (done) return;
    done = true;
}

void resetProcessState() {}

}  // namespace game
