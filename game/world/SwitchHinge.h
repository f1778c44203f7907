#pragma once
// The switch of a motor-driven hinge (a spinning arm, say): struck on, the motor turns at `speed`; struck
// off, the motor stops. `moveByClock` cleared turns the motor the other way.
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Joint2D.h"
#include "game/world/SwitchToggle.h"

namespace game {

class SwitchHinge : public SwitchToggle {
public:
    engine::Ref<engine::HingeJoint2D> Hinge;  // the joint driven
    bool moveByClock = true;                  // cleared: the speeds are negated
    float speed = 200;                        // motor speed while on (degrees per second)
    float speedOff = 50;                      // motor speed kept while off (the motor is off)

    static void describe(engine::TypeInfo<SwitchHinge>& t) {
        t.base<SwitchToggle>()
            .field("Hinge", &SwitchHinge::Hinge)
            .field("moveByClock", &SwitchHinge::moveByClock)
            .field("speed", &SwitchHinge::speed)
            .field("speedOff", &SwitchHinge::speedOff);
    }

protected:
    void startedOff() override;
    void toggled() override;
    const char* logName() const override { return "hinge switch"; }

private:
    float signedSpeed(float s) const { return moveByClock ? s : -s; }
};

}  // namespace game
