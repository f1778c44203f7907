/*
 * Defines the two mutable values; resetProcessState must repeat their initial values.
 */
#include "game/core/Const.h"

namespace game {

int Const::TIME_SHEEP_FASTER_COUNT = 0;
bool Const::Loading_Crash = false;

void Const::resetProcessState() {
    TIME_SHEEP_FASTER_COUNT = 0;
    Loading_Crash = false;
}

}  // namespace game
