#pragma once
// The switch of a motor-driven hinge (a spinning arm, say): a strong strike turns the motor off or on
// again and then ignores contacts for 10 s; a softer knock shows the hint. `moveByClock` cleared turns
// the motor the other way.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"
#include "game/world/SwitchStrike.h"

namespace game {

class SwitchHinge : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> off;
    engine::Ref<engine::Sprite> on;                    // the sprite shown at start
    engine::Ref<engine::SpriteRenderer> lightAlert;
    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    bool isActive = true;
    engine::Ref<engine::HingeJoint2D> Hinge;           // the joint driven
    bool moveByClock = true;                           // cleared: the speeds are negated
    float speed = 200;                                 // motor speed while on (degrees per second)
    float speedOff = 50;                               // motor speed kept while off (the motor is off)

    void struck(SwitchStrike::Kind kind);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SwitchHinge>& t);

private:
    engine::Routine rearm();
    float signedSpeed(float s) const { return moveByClock ? s : -s; }
};

}  // namespace game
