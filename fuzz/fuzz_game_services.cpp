// The local scores file ("gameservices.db"): whatever bytes are found there, reports and the leaderboard
// never crash, and a score reported is read back unless the file could not be used (then said so).
#include "engine/core/Log.h"
#include "engine/platform/DesktopGameServices.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    fuzz::replaceDataFolder("gameservices.db", fuzz::text(data, size));
    bool kept = false;
    {
        engine::DesktopGameServices games(engine.dataDir() / "gameservices.db");
        games.activate(false);
        games.signIn(nullptr);
        games.update(0);
        games.topScores("board");
        games.reportScore(123456789, "board", [&](bool ok) { kept = ok; });
        games.update(0);
        if (kept) {
            // Kept among the board's best, unless the file already held as many higher ones as a board keeps.
            auto top = games.topScores("board", engine::DesktopGameServices::kKeptScores);
            bool found = false;
            for (const auto& e : top) found |= e.score == 123456789;
            if (!found && int(top.size()) < engine::DesktopGameServices::kKeptScores) __builtin_trap();
        } else if (!engine::Log::contains("games:")) {
            __builtin_trap();  // a refused report is never silent
        }
    }
    return 0;
}
