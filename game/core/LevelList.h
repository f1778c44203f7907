#pragma once
// The game's levels in order of play, from content/levels.json:
//   {"families": ["Start", "E", "M", "H", "TR"],
//    "levels": [{"scene": "E1", "code": "E", "number": 1, "family": "E"}, ...]}
// A level's code and number come from here (the run controller, the next-level button and the level map
// read them); the run controller's rules by code are its own. Families unlock in the order they are listed.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct LevelEntry {
    std::string scene;   // scene file in content/scenes
    std::string code;    // "Start", "E", "M", "H" or "TR"
    int number = 0;      // 1, 2, ... within its code
    std::string family;  // one of the list's families
    // What the level map shows ("E1").
    std::string label() const { return code + std::to_string(number); }
};

class LevelList {
public:
    // The level codes a level may have.
    static const std::vector<std::string>& knownCodes();

    // The current engine's list, read on first use. An entry with a fault is left out with a log line
    // ("levels: content/levels.json: levels[3]: ..."); a missing or unreadable file gives no levels.
    static const std::vector<LevelEntry>& all();
    static const std::vector<std::string>& families();
    // Reads the file again on the next use (live reload).
    static void reload();

    // The level whose scene this is, or null.
    static const LevelEntry* find(const std::string& scene);
    // The level after it in order of play (the last of a family leads to the first of the next), or
    // null after the last level and for a scene not in the list.
    static const LevelEntry* next(const std::string& scene);
    // The levels of one family, in order of play.
    static std::vector<const LevelEntry*> ofFamily(const std::string& family);

    // Adds every level's scene to the end of the engine's build list (once each).
    static void addToBuildList();

    // Reads a list file; every fault found goes to `problems` (the content checker prints them).
    struct Read {
        std::vector<std::string> families;
        std::vector<LevelEntry> levels;
    };
    static Read readFile(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace game
