#pragma once
// A burning stone fired as ammunition (tagged "stone"): sets alight what it hits, lights bombs, burns
// through rope segments that can burn, and burns out 3 to 4 s after its first contact.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"

namespace game {

class FireStone : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> fireEffect;  // the stone's flame

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    // The contact rule with the other body's object.
    void hitBy(engine::GameObject& other);

    static void describe(engine::TypeInfo<FireStone>& t) { t.field("fireEffect", &FireStone::fireEffect); }

private:
    engine::Routine burnOut();
    engine::Routine burnRope(engine::Ref<engine::GameObject> segment);
    engine::Routine pause();
    void burn(engine::GameObject& other, int damage);

    int level = 0;
    bool isStartDestroy = false;
    bool waiting = false;
};

}  // namespace game
