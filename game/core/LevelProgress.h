#pragma once
// What the player has done with the levels of the list: which were played, each one's best count, which
// families are open and which level comes next. Read from the progress store each time (nothing cached).
#include <string>

#include "game/core/LevelList.h"

namespace game {

class LevelProgress {
public:
    // The best count of a level's runs, or -1 when it was never played (or its value is damaged).
    static int best(const std::string& scene);
    static bool isPlayed(const std::string& scene) { return best(scene) >= 0; }
    // A run of the level ended with `count` sheep passed: the level is played and keeps its best count.
    static void recordRun(const std::string& scene, int count);
    // The first family is always open; each later one opens once every level of the families before it
    // has been played.
    static bool isFamilyOpen(const std::string& family);
    // The first level, in order of play, of an open family that was not played yet; null when every level
    // of the open families was played.
    static const LevelEntry* nextToPlay();
};

}  // namespace game
