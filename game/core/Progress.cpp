/*
 * Thin typed wrappers fix the file argument of SaveStore, so callers pass only a key with a value
 * or a fallback. The two balance methods are built on these wrappers and go back to the store on
 * every call.
 */
#include "game/core/Progress.h"

#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"

namespace game {

using engine::SaveStore;

// The type of the fallback decides which kind of value SaveStore loads; the other loaders work the
// same way.
int32_t Progress::loadInt(const std::string& key, int32_t fallback) {
    return SaveStore::load(key, Const::FILECOMMON, fallback);
}
double Progress::loadDouble(const std::string& key, double fallback) {
    return SaveStore::load(key, Const::FILECOMMON, fallback);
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

// With 120 stored, an amount of 30 saves and returns 150. A negative amount spends coins; no lower
// limit is applied here, so callers check the balance first if they need one.
double Progress::addCoin(double amount) {
    double v = loadDouble(Const::KEY_COIN, 0) + amount;
    saveDouble(Const::KEY_COIN, v);
    return v;
}

int32_t Progress::addSheep(int32_t amount) {
    int32_t v = loadInt(Const::KEY_SHEEP, 0) + amount;
    saveInt(Const::KEY_SHEEP, v);
    return v;
}

}  // namespace game
