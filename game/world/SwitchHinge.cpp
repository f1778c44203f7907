#include "game/world/SwitchHinge.h"

namespace game {

void SwitchHinge::startedOff() {
    if (!Hinge) return;
    Hinge->setMotorSpeed(speedOff);
    Hinge->setUseMotor(false);
}

void SwitchHinge::toggled() {
    if (!Hinge) return;
    Hinge->setMotorSpeed(signedSpeed(isOn ? speed : speedOff));
    Hinge->setUseMotor(isOn);
}

}  // namespace game
