// Progress-store files of the data folder: whatever bytes are found there are opened, read with every
// value type, written to and read again. Nothing may crash; a damaged file is set aside.
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "fuzz/FuzzSupport.h"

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
    if (SaveStore::load("BestScore", "temp3.kvf", 0) != 3 && !engine::Log::contains("storage:"))
        __builtin_trap();
    engine::SaveStore::closeAll();
    return 0;
}
