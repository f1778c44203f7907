#pragma once
// A timed effect: `time` seconds after its first frame its particles stop (the live ones fade out), and
// `delayToDestroy` seconds later the object goes.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"

namespace game {

class StopEffect : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> effect;
    float time = 1;
    float delayToDestroy = 10;

    void start() override { startCoroutine(run()); }

    static void describe(engine::TypeInfo<StopEffect>& t) {
        t.field("effect", &StopEffect::effect)
            .field("time", &StopEffect::time)
            .field("delayToDestroy", &StopEffect::delayToDestroy);
    }

private:
    engine::Routine run();
};

}  // namespace game
