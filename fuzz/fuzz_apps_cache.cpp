// The promoted-apps cache of the data folder ("store3.dat"): any bytes found there are read or refused,
// never trusted beyond the list's own limits.
#include <cstring>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "game/services/AppData.h"
#include "game/services/LoadListAds.h"

// The seed is a cache file as the game writes it: the list of fuzz/seeds/apps_list saved by AppData into
// the corpus folder (the first folder on the command line) before fuzzing starts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        std::error_code ec;
        const char* arg = (*argv)[i];
        if (arg[0] == '-' || !std::filesystem::is_directory(arg, ec)) continue;
        std::string error;
        auto apps = game::LoadListAds::parseList(
            R"({"appsads": [{"id": 1, "name1": "Sky Rafts", "packageName": "com.maker.skyrafts", )"
            R"("icon": "/icons/skyrafts.png", "priority": 2}]})",
            error);
        fuzz::headlessEngine();
        game::AppData list;
        list.id = 1;
        list.year = 2026;
        list.month = 3;
        if (apps) list.listApp = *apps;
        list.save(std::filesystem::path(arg) / "seed-store3.dat");
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    fuzz::replaceDataFolder("store3.dat", fuzz::text(data, size));
    auto list = game::AppData::load(engine.dataDir() / "store3.dat");
    if (list && list->listApp.size() > game::AppData::kMaxApps) __builtin_trap();
    return 0;
}
