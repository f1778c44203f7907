#pragma once
// The switch that launches a rocket: an arrow, the heavy hammer or a hit of impact 2.5 launches it once
// (the pad turns dynamic); weaker knocks, and hits once it is spent, show the hint.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "game/world/SwitchStrike.h"

namespace game {

class Rocket;

class SwitchRocket : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> launcher;  // the launch pad; its body turns dynamic at launch
    engine::Ref<engine::Sprite> off;           // the spent look
    engine::Ref<Rocket> rocket;
    engine::Ref<engine::GameObject> mess;  // hint for a weak hit; may be unset
    bool isOn = true;                      // still armed

    void struck(SwitchStrike::Kind kind);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SwitchRocket>& t);

    static constexpr float kThreshold = 2.5f;

private:
    void launch();
};

}  // namespace game
