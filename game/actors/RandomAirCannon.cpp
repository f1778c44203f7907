/*
 * Makes at most one random draw when the object starts and destroys the object if the draw exceeds
 * its limit, logging either outcome.
 */
#include "game/actors/RandomAirCannon.h"
#include "game/core/RunState.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Random.h"

namespace game {

bool RandomAirCannon::removes(int percent, const std::string& levelType, int r) {
    // A draw equal to the limit keeps the object: percent 30 keeps draws 0 to 30, and 99 removes
    // nothing.
    if (percent != -1) return percent < r;
    if (levelType == "E") return r > 50;
    if (levelType == "M") return r > 70;
    if (levelType == "H") return r > 80;
    return false;
}

void RandomAirCannon::start() {
    const std::string& letter = runState().Level_Type;
    // With the letter's chance the draw is made only on letters that have one.
    bool draws = percent != -1 || letter == "E" || letter == "M" || letter == "H";
    // On other levels, such as "Start", the object stays and no random number is used up.
    if (!draws) return;
    int r = engine::Random::range(0, 99);
    if (!removes(percent, letter, r)) {
        engine::Log::info("level: \"" + gameObject().name() + "\" stays (draw " + std::to_string(r) + ")");
        return;
    }
    engine::Log::info("level: \"" + gameObject().name() + "\" left out (draw " + std::to_string(r) + ")");
    engine::destroy(&gameObject());
}

}  // namespace game
