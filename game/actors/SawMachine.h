#pragma once
// The part of a weapon that follows the player's finger, inside a fixed reach: x -1.1..1.1,
// y -2.2..0.4. Each frame it moves 30 % of the way to the finger (so the pace follows the frame rate).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SawMachine : public engine::Behaviour {
public:
    // Raises the weapon to its floor where it was made (before any part of it hangs free).
    void awake() override;
    void update() override;

    // The reach is fixed for the saw and blade UFOs; a weapon with a part hanging below it (the mace's ball)
    // keeps its own higher floor so the part never dips into the level's exit.
    static void describe(engine::TypeInfo<SawMachine>& t) {
        t.field("minx", &SawMachine::minx)
            .field("maxx", &SawMachine::maxx)
            .field("miny", &SawMachine::miny)
            .field("maxy", &SawMachine::maxy);
    }

private:
    // The finger's world y is clamped to [miny, maxy] and then raised by 0.4.
    float minx = -1.1f;
    float maxx = 1.1f;
    float miny = -2.6f;
    float maxy = 0;
};

}  // namespace game
