#pragma once
// The part of a weapon that follows the player's finger, inside a fixed reach: x -1.1..1.1,
// y -2.2..0.4. Each frame it moves 30 % of the way to the finger (so the pace follows the frame rate).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SawMachine : public engine::Behaviour {
public:
    void update() override;

    static void describe(engine::TypeInfo<SawMachine>&) {}

private:
    // The finger's world y is clamped to [miny, maxy] and then raised by 0.4.
    float minx = -1.1f;
    float maxx = 1.1f;
    float miny = -2.6f;
    float maxy = 0;
};

}  // namespace game
