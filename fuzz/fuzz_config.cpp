// The config file ("config.json"): any bytes read at start-up give values of the asked type or the caller's
// fallback, never a crash.
#include <fstream>

#include "engine/object/ContentLoader.h"
#include "engine/platform/Config.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    static const auto dir = [&] {
        auto d = engine.dataDir().parent_path() / (engine.dataDir().filename().string() + "-content");
        std::filesystem::create_directories(d);
        engine::ContentLoader::setContentDir(d);
        return d;
    }();
    std::ofstream(dir / "config.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::Config::reload();
    for (const char* key :
         {"clock.server", "clock.timeoutSeconds", "app.language", "apps.host", "ads.fill"}) {
        engine::Config::getString(key, "x");
        engine::Config::getInt(key, 1);
        engine::Config::getDouble(key, 1.0);
        engine::Config::getBool(key, true);
        engine::Config::has(key);
    }
    return 0;
}
