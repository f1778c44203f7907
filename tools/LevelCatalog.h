#pragma once
// What the tools read from the content about its levels: the levels of the level list in their order of
// play, and which component types a level's scene places (its own objects and the prefabs they copy).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

// The scene of each level in content/levels.json, in the list's order; empty when the list is missing or
// does not read.
std::vector<std::string> levelScenes(const std::filesystem::path& contentDir);

// Every component type the scene's object trees carry, with how many objects carry it, prefabs followed
// ("@Folder/Name" under resources/). A type inside the tree of an object that carries one of `inside`
// counts only when it is not in `parts` (a switch's own indicator light is part of the switch).
std::map<std::string, int> placedTypes(const std::filesystem::path& contentDir, const std::string& scene,
                                       const std::set<std::string>& inside = {},
                                       const std::set<std::string>& parts = {});

}  // namespace tools
