// The promoted-apps list as the maker's server sends it: parsed whole or refused with a reason, and a list
// that parses is cached and read back from the cache as it was.
#include "fuzz/FuzzSupport.h"
#include "game/services/AppData.h"
#include "game/services/LoadListAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    std::string error;
    auto apps = game::LoadListAds::parseList(std::string(fuzz::text(data, size)), error);
    if (!apps) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (apps->size() > game::AppData::kMaxApps) __builtin_trap();
    game::AppData list;
    list.id = 4;  // the day of the month it was fetched
    list.year = 2026;
    list.month = 3;
    list.listApp = *apps;
    const auto file = engine.dataDir() / "store3.dat";
    if (list.save(file)) {
        auto back = game::AppData::load(file);
        if (!back || back->listApp.size() != apps->size()) __builtin_trap();
    }
    return 0;
}
