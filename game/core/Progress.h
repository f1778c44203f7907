#pragma once
// The progress store as the game uses it: every value in Const::FILECOMMON, loaded with a default at the
// moment it is needed and saved at once. Nothing is cached.
#include <cstdint>
#include <string>

#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"

namespace game {

class Progress {
public:
    // Numbers are read through the range their key may hold (coins finite, 0 to kMaxCoins; sheep, best score
    // and experience 0 or more; level and reward day 1 or more, at most a million): anything else, a value
    // someone edited or a damaged write, is logged and read as `fallback`.
    static int32_t loadInt(const std::string& key, int32_t fallback = 0);
    static double loadDouble(const std::string& key, double fallback = 0);
    static bool loadBool(const std::string& key, bool fallback = false);
    static std::string loadText(const std::string& key, const std::string& fallback);
    static void saveInt(const std::string& key, int32_t value);
    static void saveDouble(const std::string& key, double value);
    static void saveBool(const std::string& key, bool value);
    static void saveText(const std::string& key, const std::string& value);

    // The most coins a balance holds: whole numbers stay exact in a double far beyond it.
    static constexpr double kMaxCoins = 1e15;

    // a + b, held within the 32-bit range instead of overflowing.
    static int32_t addSaturated(int32_t a, int32_t b);

    // Read-modify-write of the two balances (load with default 0, add, save); returns the new value, held
    // within the balance's range (0 to kMaxCoins coins, 0 to the largest 32-bit count of sheep).
    static double addCoin(double amount);
    static int32_t addSheep(int32_t amount);
    static double coin() { return loadDouble(Const::KEY_COIN); }
    static int32_t sheep() { return loadInt(Const::KEY_SHEEP); }

    // Every save from its making to its end is one change, kept whole or not at all: an action that
    // writes several keys (coins and a slot, a day and its reward) is never left half done by a crash.
    struct Batch : engine::SaveStore::Batch {
        Batch() : engine::SaveStore::Batch(Const::FILECOMMON) {}
    };
};

}  // namespace game
