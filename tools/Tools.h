#pragma once
// Tools built into the emberloft executable.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {
// Loads every scene and prefab of the content folder; prints each content error; 0 when there is none.
int checkContent();
// The level list's faults and each listed level's (its scene file present); one text per fault.
std::vector<std::string> checkLevels(const std::filesystem::path& contentDir);
// The treasures the listed levels place ("Treasure<n>", n from 1 to 38 as the trophy screen counts them): a
// number out of range or placed twice is a fault; with `everyNumber`, so is a number no level places.
std::vector<std::string> checkTreasures(const std::filesystem::path& contentDir, bool everyNumber);
// Lays out the content JSON files (folders: every .json under them) as designers write them, short values
// on one line; prints each file rewritten or left alone (comments inside it, not JSON); 0 when none failed.
int formatContent(const std::vector<std::string>& paths);
}  // namespace tools
