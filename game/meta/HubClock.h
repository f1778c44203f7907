#pragma once
// The internet clock as the farm and the daily reward read it: the hub's date and time, and whether it
// has been set by a fetch since the hub's scene loaded. Without a hub the clock reads the smallest date
// and counts as not loaded.
#include "engine/time/DateTime.h"

namespace game {

class HubClock {
public:
    static engine::DateTime now();
    static bool isLoaded();
};

}  // namespace game
