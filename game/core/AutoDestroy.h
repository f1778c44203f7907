#pragma once
// Removes its object `time` seconds after its first frame (a negative time keeps it); ForceDestroy removes
// it after any delay.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class AutoDestroy : public engine::Behaviour {
public:
    float time = 3;  // seconds

    void ForceDestroy(float time);
    void start() override;

    static void describe(engine::TypeInfo<AutoDestroy>& t) {
        t.field("time", &AutoDestroy::time);
        t.method("ForceDestroy", &AutoDestroy::ForceDestroy);
    }
};

}  // namespace game
