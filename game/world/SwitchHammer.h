#pragma once
// The switch of a hammer trap: a strong strike (an arrow, the heavy hammer, or impact 3) turns the hammer
// off (it ends its stroke and stays up) or on again, and then ignores contacts for 10 s. A softer knock
// shows the hint. The indicator light is green while the hammer runs, black while it is off.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Routine.h"
#include "game/world/SwitchStrike.h"

namespace game {

class HammerTrap;

class SwitchHammer : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> off;                   // look when off
    engine::Ref<engine::Sprite> on;                    // look when on (the sprite shown at start)
    engine::Ref<engine::SpriteRenderer> lightAlert;    // indicator light
    engine::Ref<engine::GameObject> mess;              // hint for a soft knock
    bool isOn = true;
    bool isActive = true;                              // accepts a strike (cleared 10 s after each)
    engine::Ref<HammerTrap> hammerTrap;

    // The contact rule, given how the contact counts.
    void struck(SwitchStrike::Kind kind);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SwitchHammer>& t);

private:
    engine::Routine rearm();
};

}  // namespace game
