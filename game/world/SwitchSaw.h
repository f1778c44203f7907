#pragma once
// The switch of a saw hung on a hinge: one strong strike while on breaks the hinge and the saw drops;
// after that it is off for good. Soft knocks, and hard knocks while off, show the hint.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/SwitchStrike.h"

namespace game {

class SwitchSaw : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> off;
    engine::Ref<engine::SpriteRenderer> lightAlert;
    engine::Ref<engine::GameObject> mess;
    bool isOn = true;
    engine::Ref<engine::HingeJoint2D> Hinge;  // the joint the saw hangs on

    void struck(SwitchStrike::Kind kind);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SwitchSaw>& t) {
        t.field("off", &SwitchSaw::off)
            .field("lightAlert", &SwitchSaw::lightAlert)
            .field("mess", &SwitchSaw::mess)
            .field("isOn", &SwitchSaw::isOn)
            .field("Hinge", &SwitchSaw::Hinge);
    }
};

}  // namespace game
