#pragma once
// What the benchmarks that play E1 share: the game's types registered and its process state reset, a
// headless engine on a seed with drawing on or off, level E1 loaded, and the bot that plays it; and the
// percentile of a list of timings.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/RenderSubsystem.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "tools/Bot.h"

namespace bench {

// `p` 0.5 is the median; an empty list gives 0.
inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

class E1Run {
public:
    // `weapon` below 0 keeps the stored one.
    explicit E1Run(bool draw, uint64_t seed = 11, int weapon = -1) : h(prepare(seed)) {
        if (auto* render = h.engine().subsystem<engine::RenderSubsystem>()) render->setDrawingEnabled(draw);
        if (weapon >= 0) {
            game::Progress::saveBool(game::StoreKeys::weaponLocked(weapon), false);  // bought
            engine::Settings::setInt(game::StoreKeys::WEAPON, weapon);
        }
        h.loadScene("E1");
    }

    engine::testing::Harness h;
    tools::Bot bot;

private:
    static engine::testing::HarnessOptions prepare(uint64_t seed) {
        game::registerGame();
        game::resetProcessState();
        engine::testing::HarnessOptions options;
        options.seed = seed;
        return options;
    }
};

}  // namespace bench
