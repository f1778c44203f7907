/*
 * Passes typed loads and saves through to the save store, with a range check on the way in. A
 * loaded number is compared with the range its key may hold; outside it, the caller's fallback is
 * returned and the stored value stays as it is. Saves write what they are given, so the limits act
 * on reading and in the add functions.
 */
#include "game/core/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"
#include "game/core/StoreKeys.h"

namespace game {

using engine::SaveStore;

namespace {

struct IntDomain {
    const std::string& key;
    int32_t lowest, highest;
};
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// A million levels or days: far past any player, and the sums made from them cannot overflow.
constexpr int32_t kMaxSteps = 1000000;

// Null means the key has no range and loadInt returns its value unchecked. The per-level best
// counts are such keys, which is why LevelProgress::best handles negatives itself.
const IntDomain* domainOf(const std::string& key) {
    static const IntDomain domains[] = {
        {Const::KEY_SHEEP, 0, kIntMax},        {StoreKeys::BEST, 0, kIntMax},
        {Const::KEY_PlayerXP, 0, kIntMax},     {Const::KEY_PlayerLEVEL, 1, kMaxSteps},
        {StoreKeys::REWAND_DAY, 1, kMaxSteps},
    };
    for (const IntDomain& d : domains)
        if (d.key == key) return &d;
    return nullptr;
}

// Each bad value is logged once per engine, not at every read.
struct Warned {
    std::set<std::string> seen;
};
void warnOutOfRange(const std::string& key, const std::string& value, const std::string& range,
                    const std::string& fallback) {
    if (!engine::Engine::exists()) return;
    // The set holds key and value together, so a different bad value under the same key is logged
    // again.
    if (!engine::Engine::currentModuleState<Warned>().seen.insert(key + "=" + value).second) return;
    engine::Log::warning("progress: \"" + key + "\" holds " + value + ", outside " + range + "; read as " +
                         fallback);
}

std::string shown(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char text[32];
    // 17 significant digits tell any two doubles apart, so a value just past the limit doesn't
    // print as the limit.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

int32_t Progress::addSaturated(int32_t a, int32_t b) {
    // The sum is made in 64 bits and then clamped: 2147483647 + 1 gives 2147483648, held to
    // 2147483647.
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, std::numeric_limits<int32_t>::min(), kIntMax));
}

int32_t Progress::loadInt(const std::string& key, int32_t fallback) {
    const int32_t v = SaveStore::load(key, Const::FILECOMMON, fallback);
    const IntDomain* d = domainOf(key);
    if (!d || (v >= d->lowest && v <= d->highest)) return v;
    warnOutOfRange(key, std::to_string(v), std::to_string(d->lowest) + " to " + std::to_string(d->highest),
                   std::to_string(fallback));
    return fallback;
}
double Progress::loadDouble(const std::string& key, double fallback) {
    const double v = SaveStore::load(key, Const::FILECOMMON, fallback);
    // std::isfinite is false for NaN too, which SQLite keeps as NULL.
    if (key != Const::KEY_COIN || (std::isfinite(v) && v >= 0 && v <= kMaxCoins)) return v;
    warnOutOfRange(key, shown(v), "0 to " + shown(kMaxCoins), shown(fallback));
    return fallback;
}
bool Progress::loadBool(const std::string& key, bool fallback) {
    return SaveStore::load(key, Const::FILECOMMON, fallback);
}
std::string Progress::loadText(const std::string& key, const std::string& fallback) {
    return SaveStore::load(key, Const::FILECOMMON, fallback);
}
void Progress::saveInt(const std::string& key, int32_t value) {
    SaveStore::save(key, value, Const::FILECOMMON);
}
void Progress::saveDouble(const std::string& key, double value) {
    SaveStore::save(key, value, Const::FILECOMMON);
}
void Progress::saveBool(const std::string& key, bool value) {
    SaveStore::save(key, value, Const::FILECOMMON);
}
void Progress::saveText(const std::string& key, const std::string& value) {
    SaveStore::save(key, value, Const::FILECOMMON);
}

double Progress::addCoin(double amount) {
    // A NaN or infinite amount counts as 0, since NaN would pass through the clamp and be saved.
    // Spending past the balance stops at zero: 30 coins and an amount of -50 leave 0.
    double v = loadDouble(Const::KEY_COIN, 0) + (std::isfinite(amount) ? amount : 0);
    v = std::clamp(v, 0.0, kMaxCoins);
    saveDouble(Const::KEY_COIN, v);
    return v;
}

int32_t Progress::addSheep(int32_t amount) {
    // One statement: a sheep passing mid-run costs one durable write and no read before it.
    if (auto sum = SaveStore::add(Const::KEY_SHEEP, amount, Const::FILECOMMON, 0, kIntMax, 0)) return *sum;
    // Reached when the store gives back no sum: the caller gets the count as it reads now.
    return loadInt(Const::KEY_SHEEP, 0);
}

}  // namespace game
