#include <filesystem>
#include <string>
#include <vector>

#include "engine/object/ContentLoader.h"
#include "game/core/LevelList.h"
#include "tools/Tools.h"

namespace tools {

std::vector<std::string> checkLevels(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    auto list = game::LevelList::readFile(contentDir / "levels.json", problems);
    for (auto& level : list.levels) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(contentDir / "scenes" / (level.scene + ".json"), ec))
            problems.push_back("content/levels.json: level " + level.label() + ": no scene file scenes/" +
                               level.scene + ".json");
    }
    return problems;
}

}  // namespace tools
