#pragma once
// The game-wide tuning constants and store names, with their units. Two process-lifetime values
// (Loading_Crash, TIME_SHEEP_FASTER_COUNT) start again with every launch.
#include <string>

namespace game {

class Const {
public:
    // The progress-store file every key lives in.
    static inline const std::string FILECOMMON = "temp3.kvf";
    // Progress-store keys of the balances.
    static inline const std::string KEY_COIN = "CCC";         // double, coins
    static inline const std::string KEY_SHEEP = "SHEEP";      // int, sheep owned
    static inline const std::string KEY_PlayerLEVEL = "PLV";  // int, default 1
    static inline const std::string KEY_PlayerXP = "PXP";     // int, experience within the level

    static constexpr int COIN_SHEEP_COLLECT = 500;       // coins for one finished farm slot
    static constexpr int TIME_SHEEP_FASTER = 10;         // minutes one speed-up takes off each busy slot
    static constexpr int TIME_REWAND_DAY_PER_HOUR = 24;  // hours from one daily claim to the next
    static constexpr int TImeActiveColider = 1;          // seconds a hammer trap waits before it starts

    // Speed-ups granted since launch; the speed-up button hides at 3.
    static int TIME_SHEEP_FASTER_COUNT;
    // The loading scene's crash animation has played in this launch.
    static bool Loading_Crash;

    // Back to launch values (the test harness, through game::resetProcessState).
    static void resetProcessState();
};

}  // namespace game
