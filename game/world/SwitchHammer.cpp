#include "game/world/SwitchHammer.h"

#include "game/world/HammerTrap.h"

namespace game {

void SwitchHammer::toggled() {
    if (!hammerTrap) return;
    if (isOn) hammerTrap->startHammer();
    else hammerTrap->play = false;
}

}  // namespace game
