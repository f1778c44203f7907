#pragma once
// Removes its object once it has left the playfield vertically: below y_min, or above y_max when y_max is
// above 0. Nothing is counted or reported.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class DestroyOutCamera : public engine::Behaviour {
public:
    float y_min = -5;  // world y below which the object goes
    float y_max = 0;   // world y above which it goes; 0 or less: no upper bound

    void update() override;

    static void describe(engine::TypeInfo<DestroyOutCamera>& t) {
        t.field("y_min", &DestroyOutCamera::y_min).field("y_max", &DestroyOutCamera::y_max);
    }
};

}  // namespace game
