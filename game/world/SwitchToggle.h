#pragma once
// What hammer and hinge switches share: a strong strike (an arrow, the heavy hammer, or impact 3) flips
// the switch, shows it (its look and its indicator light, green while on, black while off), tells what it
// drives and then ignores contacts for 10 s; a softer knock shows the hint.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"
#include "game/world/SwitchStrike.h"

namespace game {

class SwitchToggle : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> off;                 // look when off
    engine::Ref<engine::Sprite> on;                  // look when on (the sprite shown at start)
    engine::Ref<engine::SpriteRenderer> lightAlert;  // indicator light
    engine::Ref<engine::GameObject> mess;            // hint for a soft knock
    bool isOn = true;
    bool isActive = true;  // accepts a strike (cleared for 10 s after each)

    // The contact rule, given how the contact counts.
    void struck(SwitchStrike::Kind kind);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SwitchToggle>& t) {
        t.field("off", &SwitchToggle::off)
            .field("on", &SwitchToggle::on)
            .field("lightAlert", &SwitchToggle::lightAlert)
            .field("mess", &SwitchToggle::mess)
            .field("isOn", &SwitchToggle::isOn)
            .field("isActive", &SwitchToggle::isActive);
    }

protected:
    // The switch placed off, on its first frame.
    virtual void startedOff() {}
    // The switch has just flipped to `isOn`.
    virtual void toggled() {}
    // Names the switch in the log ("hammer switch").
    virtual const char* logName() const { return "switch"; }

private:
    engine::Routine rearm();
};

}  // namespace game
