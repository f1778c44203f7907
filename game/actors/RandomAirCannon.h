#pragma once
// Thins a level at its start: removes the object it sits on by chance. `percent` 0 to 99 is the chance of
// keeping it; -1 takes the chance from the level's difficulty letter (E keeps 51 %, M 71 %, H 81 %).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class RandomAirCannon : public engine::Behaviour {
public:
    int percent = -1;

    // Whether the object is removed for a draw r (0 to 99) on a level with letter `levelType`.
    static bool removes(int percent, const std::string& levelType, int r);

    void start() override;

    static void describe(engine::TypeInfo<RandomAirCannon>& t) {
        t.field("percent", &RandomAirCannon::percent);
    }
};

}  // namespace game
