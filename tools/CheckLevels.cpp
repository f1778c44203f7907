#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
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
    for (auto& p : checkTreasures(contentDir, false)) problems.push_back(p);
    return problems;
}

namespace {
constexpr int kTreasures = 38;  // the trophy screen's total

// The names of every object a scene file writes itself (prefab copies are named where they are placed).
void namesIn(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.contains("name") && node["name"].is_string()) out.push_back(node["name"]);
        for (const char* key : {"objects", "children"})
            if (node.contains(key)) namesIn(node[key], out);
    } else if (node.is_array()) {
        for (const auto& child : node) namesIn(child, out);
    }
}
}  // namespace

std::vector<std::string> checkTreasures(const std::filesystem::path& contentDir, bool everyNumber) {
    std::vector<std::string> problems;
    std::vector<std::string> ignored;
    auto list = game::LevelList::readFile(contentDir / "levels.json", ignored);
    const std::regex treasure("Treasure([0-9]+)");
    std::map<int, std::string> placedIn;  // number -> the level that places it
    for (auto& level : list.levels) {
        std::ifstream in(contentDir / "scenes" / (level.scene + ".json"));
        if (!in) continue;  // reported as a missing scene
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc =
            nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
        std::vector<std::string> names;
        namesIn(doc, names);
        for (const std::string& name : names) {
            std::smatch m;
            if (!std::regex_match(name, m, treasure)) continue;
            const int n = m[1].length() > 3 ? 0 : std::stoi(m[1]);
            const std::string where = "scenes/" + level.scene + ".json";
            if (n < 1 || n > kTreasures)
                problems.push_back(where + ": treasure \"" + name +
                                   "\" is out of the range Treasure1 to Treasure" +
                                   std::to_string(kTreasures));
            else if (auto [at, fresh] = placedIn.emplace(n, level.scene); !fresh)
                problems.push_back(where + ": treasure \"" + name + "\" is placed twice (also in " +
                                   at->second + ")");
        }
    }
    if (everyNumber)
        for (int n = 1; n <= kTreasures; ++n)
            if (!placedIn.count(n))
                problems.push_back("content/levels.json: no level places treasure \"Treasure" +
                                   std::to_string(n) + "\"");
    return problems;
}

}  // namespace tools
