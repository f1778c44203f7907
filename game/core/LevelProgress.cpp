/*
 * Derives everything from one stored number per scene: recordRun writes it, best reads it back,
 * and isFamilyOpen and nextToPlay combine it with the level list's order.
 */
#include "game/core/LevelProgress.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"

namespace game {

int LevelProgress::best(const std::string& scene) {
    const int32_t v = Progress::loadInt(StoreKeys::levelBest(scene), -1);
    return v < 0 ? -1 : v;
}

void LevelProgress::recordRun(const std::string& scene, int count) {
    // A negative count would read back as never played, so it is stored as 0.
    count = std::max(count, 0);
    const int before = best(scene);
    // An unplayed level reads -1, so even a first run of 0 sheep is saved; an equal or lower count
    // writes nothing.
    if (before < count) Progress::saveInt(StoreKeys::levelBest(scene), count);
    engine::Log::info("levels: " + scene + " played, " + std::to_string(count) + " sheep (best " +
                      std::to_string(std::max(before, count)) + ")");
}

bool LevelProgress::isFamilyOpen(const std::string& family) {
    for (const auto& f : LevelList::families()) {
        // Tested before this family's own levels, so only earlier families can keep it closed.
        if (f == family) return true;
        for (const LevelEntry* e : LevelList::ofFamily(f))
            if (!isPlayed(e->scene)) return false;
    }
    return false;  // not a family of the list
}

const LevelEntry* LevelProgress::nextToPlay() {
    for (const auto& f : LevelList::families()) {
        if (!isFamilyOpen(f)) return nullptr;
        for (const LevelEntry* e : LevelList::ofFamily(f))
            if (!isPlayed(e->scene)) return e;
    }
    return nullptr;
}

}  // namespace game
