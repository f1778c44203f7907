// Progress-store files of the data folder: whatever bytes are found there are opened, read with every
// value type, written to and read again, there and after a restart. Nothing may crash, and the store must
// never get stuck: a save reads back, unless the file is a newer game's, which must stay as it was.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A store file of this game made by a newer version (its header's application id and schema version).
bool newerGamesFile(const uint8_t* data, size_t size) {
    return size >= 100 && std::memcmp(data, "SQLite format 3", 16) == 0 &&
           bigEndian(data + 68) == 0x456d6253 && bigEndian(data + 60) > 1;
}

bool unchanged(const uint8_t* data, size_t size) {
    std::ifstream in(fuzz::headlessEngine().dataDir() / "temp3.kvf", std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    return now == fuzz::text(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::headlessEngine();
    fuzz::quietLog();
    engine::SaveStore::closeAll();
    fuzz::replaceDataFolder("temp3.kvf", fuzz::text(data, size));
    using engine::SaveStore;
    for (const char* key : {"BestScore", "coins", "name", "ratio", "flag"}) {
        SaveStore::load(key, "temp3.kvf", 0);
        SaveStore::load(key, "temp3.kvf", 0.0);
        SaveStore::load(key, "temp3.kvf", false);
        SaveStore::load(key, "temp3.kvf", std::string());
    }
    SaveStore::save("BestScore", 3, "temp3.kvf");
    bool kept = SaveStore::load("BestScore", "temp3.kvf", 0) == 3;
    SaveStore::closeAll();
    kept = kept && SaveStore::load("BestScore", "temp3.kvf", 0) == 3;
    SaveStore::closeAll();
    if (!kept && !(newerGamesFile(data, size) && unchanged(data, size))) __builtin_trap();
    return 0;
}
