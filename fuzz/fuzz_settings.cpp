// The settings file of the data folder: read at first use, changed, and written back.
#include "engine/storage/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::headlessEngine();
    fuzz::quietLog();
    // Closed before the file is replaced, so the first getInt below reads this input and not
    // values held over from the previous one.
    engine::Settings::close();
    fuzz::replaceDataFolder(engine::Settings::kFileName, fuzz::text(data, size));
    using engine::Settings;
    for (const char* key : {"audioMuted", "language", "volume", "x"}) {
        Settings::getInt(key, 1);
        Settings::getFloat(key, 1.0f);
        Settings::getString(key, "");
        Settings::hasKey(key);
    }
    Settings::setInt("audioMuted", 1);
    Settings::setString("language", "en");
    Settings::flush();
    Settings::close();
    // The close above makes this read come from the file: whatever the input held, the written 1
    // must return, and default 0 exposes a lost value.
    if (Settings::getInt("audioMuted", 0) != 1) __builtin_trap();
    Settings::close();
    return 0;
}
