/*
 * Reads level facts from the content folder's JSON: the scenes in levels.json in order, and how
 * many objects in one scene carry each component type. The count walks the scene's object trees:
 * walk() gathers an object's types, walkTypesOf() adds those of the prefab it copies, and both
 * hand children back to walk(). A file that is missing or malformed reads as a value that fails
 * the type checks, so it adds nothing.
 */
#include "tools/LevelCatalog.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace tools {

namespace {
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json();
    // With exceptions off, malformed text gives a discarded value, which is neither object nor
    // array.
    return nlohmann::json::parse(in, nullptr, false);
}

struct Walker {
    const std::filesystem::path& content;
    const std::set<std::string>& inside;
    const std::set<std::string>& parts;
    std::map<std::string, int> found;
    int depth = 0;  // prefabs followed, against a prefab that copies itself

    void walk(const nlohmann::json& node, bool withinWhole) {
        // Depth grows by one per prefab followed and is undone afterwards, so siblings start
        // level; an object more than 16 prefabs deep is dropped with its subtree.
        if (!node.is_object() || depth > 16) return;
        // A set, so an object counts once per type even when both the copy and its prefab carry
        // it.
        std::set<std::string> types;
        if (node.contains("components") && node["components"].is_array())
            for (const auto& c : node["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string()) types.insert(c["type"]);
        if (node.contains("prefab") && node["prefab"].is_string()) {
            const std::string ref = node["prefab"];
            if (ref.size() > 1 && ref[0] == '@') {
                const nlohmann::json prefab = readJson(content / "resources" / (ref.substr(1) + ".json"));
                ++depth;
                // The prefab's own tree; the overrides below only add to it.
                walkTypesOf(prefab, withinWhole, types);
                --depth;
            }
        }
        bool whole = withinWhole;
        for (const std::string& t : types)
            if (inside.count(t)) whole = true;
        // Tests the ancestors' flag, not `whole`: with Switch in `inside` and Light in `parts`, a
        // Light on the switch object itself counts, one on its child does not.
        for (const std::string& t : types)
            if (!(withinWhole && parts.count(t))) ++found[t];
        if (node.contains("children") && node["children"].is_array())
            for (const auto& child : node["children"]) walk(child, whole);
    }

    // A prefab's root: its types join the copy's, its children are walked as the copy's.
    void walkTypesOf(const nlohmann::json& prefab, bool withinWhole, std::set<std::string>& types) {
        if (!prefab.is_object()) return;
        nlohmann::json root = prefab;
        nlohmann::json children = root.contains("children") ? root["children"] : nlohmann::json::array();
        root.erase("children");
        if (root.contains("components") && root["components"].is_array())
            for (const auto& c : root["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string()) types.insert(c["type"]);
        if (root.contains("prefab")) {
            ++depth;
            walkTypesOf(
                readJson(content / "resources" / (root["prefab"].get<std::string>().substr(1) + ".json")),
                withinWhole, types);
            --depth;
        }
        // By now `types` holds the copy's types and those of every root down the prefab chain, so
        // a type added by the copy also marks the prefab's children.
        bool whole = withinWhole;
        for (const std::string& t : types)
            if (inside.count(t)) whole = true;
        for (const auto& child : children) walk(child, whole);
    }
};
}  // namespace

std::vector<std::string> levelScenes(const std::filesystem::path& contentDir) {
    std::vector<std::string> out;
    const nlohmann::json list = readJson(contentDir / "levels.json");
    // The list may be a bare array or sit under "levels"; entries are scene names or objects with
    // a "scene", and others are skipped.
    const nlohmann::json& levels = list.is_object() && list.contains("levels") ? list["levels"] : list;
    if (!levels.is_array()) return out;
    for (const nlohmann::json& entry : levels) {
        if (entry.is_string()) out.push_back(entry.get<std::string>());
        else if (entry.is_object() && entry.contains("scene") && entry["scene"].is_string())
            out.push_back(entry["scene"].get<std::string>());
    }
    return out;
}

std::map<std::string, int> placedTypes(const std::filesystem::path& contentDir, const std::string& scene,
                                       const std::set<std::string>& inside,
                                       const std::set<std::string>& parts) {
    Walker w{contentDir, inside, parts, {}};
    const nlohmann::json file = readJson(contentDir / "scenes" / (scene + ".json"));
    if (file.is_object() && file.contains("objects") && file["objects"].is_array())
        for (const auto& object : file["objects"]) w.walk(object, false);
    return w.found;
}

}  // namespace tools
