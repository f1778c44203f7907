#pragma once
// The run's process-wide values. They outlive scenes (the results panel, the menu and the next level read
// what the last run left) and live as long as the engine: a new engine starts them fresh.
#include <string>

namespace game {

struct RunState {
    std::string Level_Type = "E";  // level code of the current or last level ("E" at launch)
    int Level_Number = 1;          // its number (1 at launch)
    int sheepPass = 0;             // sheep passed in the current or last run
    bool canSwampSheep = true;     // a launcher may throw a sheep or a fire cracker now
    bool isPaused = false;
    bool isWin = false;  // no run in progress
    // The count this run has stored as best and reported to the leaderboard (-1: none yet): a run's end is
    // counted once, whether the results panel or leaving the run counts it.
    int recordedPass = -1;
    // Why the last run ended: the string-table id of the cause its first dead sheep carried ("" when none
    // was named, or no run ended yet). The results panel shows it.
    std::string endCause;
};

// The engine's run state: made on first use, gone with the engine. Outside any engine, one for the process.
RunState& runState();

}  // namespace game
