#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/object/JsonFile.h"
#include "game/core/LevelList.h"
#include "tools/Tools.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kTreasures = 38;     // the trophy dialog's count
constexpr int kChestNumbers = 29;  // a chest's "(n)" runs from 1 to this

// An object of a level as the game builds it: its name and its components' fields, a prefab's merged with
// the instance's changes.
struct Placed {
    std::string name;
    std::map<std::string, Json> components;  // by type, the first of each
    std::string where;                       // JSON path in the level file
};

class LevelWalker {
public:
    explicit LevelWalker(const fs::path& content) : content_(content) {}
    std::vector<Placed> placed;

    void walkScene(const Json& scene) {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return;
        for (size_t i = 0; i < scene["objects"].size(); ++i)
            walk(scene["objects"][i], "objects[" + std::to_string(i) + "]", 0);
    }

private:
    const fs::path& content_;
    std::map<std::string, Json> prefabs_;

    const Json* prefab(const std::string& ref) {
        if (ref.size() < 2 || ref[0] != '@') return nullptr;
        auto it = prefabs_.find(ref);
        if (it == prefabs_.end()) {
            std::string why;
            auto doc = engine::readJsonFile(content_ / "resources" / (ref.substr(1) + ".json"), why, true);
            it = prefabs_.emplace(ref, doc ? *doc : Json()).first;
        }
        return it->second.is_object() ? &it->second : nullptr;
    }

    static void addComponents(Placed& p, const Json& node) {
        if (!node.contains("components") || !node["components"].is_array()) return;
        for (const auto& c : node["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            Json& into = p.components[c["type"].get<std::string>()];
            if (!into.is_object()) into = Json::object();
            for (auto it = c.begin(); it != c.end(); ++it) into[it.key()] = it.value();
        }
    }

    // Walks one object; `depth` bounds prefabs inside prefabs (the loader refuses cycles itself).
    void walk(const Json& node, const std::string& where, int depth) {
        if (!node.is_object() || depth > 16) return;
        Placed p{"", {}, where};
        const Json* tpl = node.contains("prefab") && node["prefab"].is_string()
                              ? prefab(node["prefab"].get<std::string>())
                              : nullptr;
        std::vector<const Json*> kids;
        if (tpl) {
            const std::string ref = node["prefab"].get<std::string>();
            p.name = (*tpl).contains("name") && (*tpl)["name"].is_string() ? (*tpl)["name"].get<std::string>()
                                                                           : ref.substr(ref.rfind('/') + 1);
            addComponents(p, *tpl);
            if (tpl->contains("children") && (*tpl)["children"].is_array())
                for (const auto& k : (*tpl)["children"]) kids.push_back(&k);
        }
        if (node.contains("name") && node["name"].is_string()) p.name = node["name"].get<std::string>();
        addComponents(p, node);
        placed.push_back(p);
        // A prefab's own children belong to it: walked with the prefab (their changes by "find" are left
        // out, names of a prefab's insides are the prefab's).
        for (const Json* k : kids) walk(*k, where + "<" + p.name + ">", depth + 1);
        if (node.contains("children") && node["children"].is_array())
            for (size_t i = 0; i < node["children"].size(); ++i)
                if (!node["children"][i].contains("find"))
                    walk(node["children"][i], where + ".children[" + std::to_string(i) + "]", depth + 1);
    }
};

// n when `text` is `prefix` followed by a decimal whole number only; -1 otherwise.
int numberAfter(const std::string& text, const std::string& prefix) {
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return -1;
    int n = 0;
    const char* b = text.data() + prefix.size();
    const char* e = text.data() + text.size();
    auto [end, ec] = std::from_chars(b, e, n);
    return ec == std::errc() && end == e && *b != '0' ? n : -1;
}

// The chest's number "(n)" in its name, or -1.
int chestNumber(const std::string& name) {
    auto open = name.rfind('(');
    if (open == std::string::npos || name.back() != ')') return -1;
    return numberAfter(name.substr(0, name.size() - 1), name.substr(0, open + 1));
}

std::vector<std::string> treasureFaults(const std::filesystem::path& contentDir, bool placement,
                                        bool everyNumber);
}  // namespace

std::vector<std::string> checkLevels(const fs::path& contentDir) {
    std::vector<std::string> problems;
    auto list = game::LevelList::readFile(contentDir / "levels.json", problems);
    std::map<int, std::string> treasureLevel;  // treasure number → the level that has it
    for (auto& level : list.levels) {
        const std::string at = "content/levels.json: level " + level.label() + ": ";
        const fs::path file = contentDir / "scenes" / (level.scene + ".json");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            problems.push_back(at + "no scene file scenes/" + level.scene + ".json");
            continue;
        }
        std::string why;
        auto doc = engine::readJsonFile(file, why, true);
        if (!doc) continue;  // the scene check names the fault with its line
        LevelWalker walker(contentDir);
        walker.walkScene(*doc);
        const std::string in = "scenes/" + level.scene + ".json: ";
        std::map<int, std::string> chests;
        for (const Placed& p : walker.placed) {
            if (p.components.count("TreasureManager")) {
                const int n = numberAfter(p.name, "Treasure");
                if (n < 1 || n > kTreasures) {
                    problems.push_back(in + p.where + ": treasure \"" + p.name +
                                       "\" must be named Treasure1 to Treasure" + std::to_string(kTreasures) +
                                       " (the trophies count them by name)");
                } else if (auto [it, fresh] = treasureLevel.emplace(n, level.label()); !fresh) {
                    problems.push_back(in + p.where + ": treasure number " + std::to_string(n) +
                                       " is used twice: in " + it->second + " and in " + level.label());
                }
            }
            auto chest = p.components.find("ChestManager");
            if (chest != p.components.end() && chest->second.value("isRoot", false)) {
                const int n = chestNumber(p.name);
                if (n < 1 || n > kChestNumbers)
                    problems.push_back(in + p.where + ": chest \"" + p.name + "\" needs a number (1) to (" +
                                       std::to_string(kChestNumbers) + ") at the end of its name");
                else if (auto [it, fresh] = chests.emplace(n, p.name); !fresh)
                    problems.push_back(in + p.where + ": chest number (" + std::to_string(n) +
                                       ") is used twice in " + level.label() + " (\"" + it->second +
                                       "\" and \"" + p.name + "\")");
            }
        }
    }
    // Numbers and duplicates are checked above by the treasures' own component; what is left is the course
    // as a whole: every trophy placed by some level, and none lit from outside the list.
    for (auto& p : treasureFaults(contentDir, false, true)) problems.push_back(p);
    return problems;
}

namespace {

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

// The names a scene file writes itself; empty when it does not read (the scene check names that fault).
std::vector<std::string> sceneNames(const std::filesystem::path& contentDir, const std::string& scene) {
    std::vector<std::string> names;
    std::ifstream in(contentDir / "scenes" / (scene + ".json"));
    if (!in) return names;
    std::stringstream text;
    text << in.rdbuf();
    namesIn(nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true), names);
    return names;
}

// The treasures by name over the scene files: with `placement`, a number out of range or placed twice; with
// `everyNumber`, a number no level places; always, a trophy's name in a scene outside the level list.
std::vector<std::string> treasureFaults(const std::filesystem::path& contentDir, bool placement,
                                        bool everyNumber) {
    std::vector<std::string> problems;
    std::vector<std::string> ignored;
    auto list = game::LevelList::readFile(contentDir / "levels.json", ignored);
    const std::regex treasure("Treasure([0-9]+)");
    std::map<int, std::string> placedIn;  // number -> the level that places it
    for (auto& level : list.levels) {
        for (const std::string& name : sceneNames(contentDir, level.scene)) {
            std::smatch m;
            if (!std::regex_match(name, m, treasure)) continue;
            const int n = m[1].length() > 3 ? 0 : std::stoi(m[1]);
            const std::string where = "scenes/" + level.scene + ".json";
            if (n < 1 || n > kTreasures) {
                if (placement)
                    problems.push_back(where + ": treasure \"" + name +
                                       "\" is out of the range Treasure1 to Treasure" +
                                       std::to_string(kTreasures));
                continue;
            }
            if (auto [at, fresh] = placedIn.emplace(n, level.scene); !fresh && placement)
                problems.push_back(where + ": treasure \"" + name + "\" is placed twice (also in " +
                                   at->second + ")");
        }
    }
    // A scene of the build list outside the level list (the test level, the menus) may hold a treasure, but
    // one named for a trophy would light it without the level that places it.
    std::string why;
    auto build = engine::readJsonFile(contentDir / "scenes" / "build.json", why, true);
    if (build && build->is_object() && build->contains("scenes") && (*build)["scenes"].is_array())
        for (const auto& scene : (*build)["scenes"]) {
            if (!scene.is_string() ||
                std::any_of(list.levels.begin(), list.levels.end(),
                            [&](const game::LevelEntry& l) { return l.scene == scene.get<std::string>(); }))
                continue;
            auto doc =
                engine::readJsonFile(contentDir / "scenes" / (scene.get<std::string>() + ".json"), why, true);
            if (!doc) continue;
            LevelWalker walker(contentDir);
            walker.walkScene(*doc);
            for (const Placed& p : walker.placed)
                if (p.components.count("TreasureManager") && std::regex_match(p.name, treasure))
                    problems.push_back("scenes/" + scene.get<std::string>() + ".json: " + p.where +
                                       ": treasure \"" + p.name +
                                       "\" is in a scene outside the level list and would light its trophy");
        }
    if (everyNumber)
        for (int n = 1; n <= kTreasures; ++n)
            if (!placedIn.count(n))
                problems.push_back("content/levels.json: no level places treasure \"Treasure" +
                                   std::to_string(n) + "\"");
    return problems;
}
}  // namespace

std::vector<std::string> checkTreasures(const std::filesystem::path& contentDir, bool everyNumber) {
    return treasureFaults(contentDir, true, everyNumber);
}

}  // namespace tools
