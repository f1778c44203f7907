// String tables ("content/strings/<language>.json"): any bytes give texts or the fallbacks (the English
// table, then the id), both for the game's lookups and for the content checker's comparison.
#include <fstream>

#include "engine/object/ContentLoader.h"
#include "engine/platform/Localization.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/StringTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    static const auto dir = [&] {
        auto d = engine.dataDir().parent_path() / (engine.dataDir().filename().string() + "-content");
        std::filesystem::create_directories(d / "strings");
        engine::ContentLoader::setContentDir(d);
        std::ofstream(d / "strings" / "en.json")
            << R"({"play": "Play", "toast.no_sheep": "There are no sheep"})";
        return d;
    }();
    std::ofstream(dir / "strings" / "de.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::Localization::setLanguage("de");
    for (const char* id : {"play", "toast.no_sheep", "missing"})
        if (engine::Localization::get(id).empty() && std::string(id) != "missing") __builtin_trap();
    engine::Localization::setLanguage("en");
    std::vector<std::string> problems;
    game::StringTables::read(problems).compare(problems);
    return 0;
}
