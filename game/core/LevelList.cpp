/*
 * Reads the level list from a JSON file and answers which level follows which. Queries go through
 * state(), which loads the file on first use, logs its problems and keeps the result until
 * reload(). readFile() leaves out each entry that fails a check and keeps the rest, so the lookups
 * can rely on a listed family, a unique scene and label, and a number of 1 or more.
 */
#include "game/core/LevelList.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"
#include "engine/object/SceneManager.h"

namespace game {
namespace {

struct ListState {
    bool loaded = false;
    LevelList::Read list;
};

ListState& state() {
    auto& s = engine::Engine::currentModuleState<ListState>();
    if (!s.loaded) {
        // Set before reading, so a file that cannot be read is reported once and leaves an empty
        // list, instead of being read again on every query.
        s.loaded = true;
        std::vector<std::string> problems;
        s.list = LevelList::readFile(engine::ContentLoader::contentDir() / "levels.json", problems);
        for (auto& p : problems) engine::Log::error("levels: " + p);
    }
    return s;
}

}  // namespace

// readFile() spells these codes out in its error message, so a change here needs the same change
// there.
const std::vector<std::string>& LevelList::knownCodes() {
    static const std::vector<std::string> codes{"Start", "E", "M", "H", "TR"};
    return codes;
}

LevelList::Read LevelList::readFile(const std::filesystem::path& file, std::vector<std::string>& problems) {
    Read out;
    const std::string name = "content/levels.json";
    std::string error;
    auto doc = engine::readJsonFile(file, error, /*comments=*/true);
    if (!doc) {
        problems.push_back(error);
        return out;
    }
    // is_object() has to come first, because looking up a key on another JSON type, such as an
    // array, throws. On this non-const object a missing key yields null, which then fails
    // is_array().
    if (!doc->is_object() || !(*doc)["families"].is_array() || !(*doc)["levels"].is_array()) {
        problems.push_back(name + ": expected {\"families\": [names], \"levels\": [levels]}");
        return out;
    }
    for (auto& f : (*doc)["families"]) {
        if (f.is_string() && std::find(out.families.begin(), out.families.end(), f) == out.families.end())
            out.families.push_back(f.get<std::string>());
        else problems.push_back(name + ": families: " + f.dump() + " is not a new family name");
    }
    std::set<std::string> scenes, labels;
    const auto& levels = (*doc)["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& j = levels[i];
        std::string at = name + ": levels[" + std::to_string(i) + "]: ";
        if (!j.is_object() || !j["scene"].is_string() || !j["code"].is_string() ||
            !j["number"].is_number_integer() || !j["family"].is_string()) {
            problems.push_back(at +
                               "a level is {\"scene\": text, \"code\": text, \"number\": whole number, "
                               "\"family\": text}");
            continue;
        }
        LevelEntry e{j["scene"], j["code"], j["number"].get<int>(), j["family"]};
        std::string why;
        const auto& codes = knownCodes();
        // The first failing check is the one reported. The two set inserts come last because they
        // claim a name: an entry refused for number 0 leaves its scene free for a later, correct
        // entry.
        if (engine::ContentLoader::contentFile("scenes", e.scene, ".json", why).empty())
            problems.push_back(at + why);
        else if (std::find(codes.begin(), codes.end(), e.code) == codes.end())
            problems.push_back(at + "level code \"" + e.code + "\" is none of Start, E, M, H, TR");
        else if (e.number < 1)
            problems.push_back(at + "level number " + std::to_string(e.number) + " is not 1 or more");
        else if (std::find(out.families.begin(), out.families.end(), e.family) == out.families.end())
            problems.push_back(at + "family \"" + e.family + "\" is not in the list's families");
        else if (!scenes.insert(e.scene).second)
            problems.push_back(at + "scene \"" + e.scene + "\" is listed twice");
        else if (!labels.insert(e.label()).second)
            problems.push_back(at + "level " + e.label() + " is listed twice");
        else out.levels.push_back(std::move(e));
    }
    return out;
}

const std::vector<LevelEntry>& LevelList::all() { return state().list.levels; }
const std::vector<std::string>& LevelList::families() { return state().list.families; }

// Only clears the mark; the next query reads the file and replaces the list. LevelEntry pointers
// obtained earlier are invalid from then on, so callers must not keep them across a reload.
void LevelList::reload() { engine::Engine::currentModuleState<ListState>().loaded = false; }

const LevelEntry* LevelList::find(const std::string& scene) {
    for (auto& e : all())
        if (e.scene == scene) return &e;
    return nullptr;
}

// With families A, B and levels listed as A1, B1, A2, the play order is A1, A2, B1. A2 therefore
// leads to B1, while B1 gives null, as does a scene that is not listed.
const LevelEntry* LevelList::next(const std::string& scene) {
    // In order of play: the families' order first, then the list's order within a family.
    std::vector<const LevelEntry*> order;
    for (auto& f : families())
        for (auto* e : ofFamily(f)) order.push_back(e);
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i]->scene == scene) return order[i + 1];
    return nullptr;
}

std::vector<const LevelEntry*> LevelList::ofFamily(const std::string& family) {
    std::vector<const LevelEntry*> out;
    // The loop variable must be a reference, so that the address taken is the stored entry's and
    // not that of a temporary copy.
    for (auto& e : all())
        if (e.family == family) out.push_back(&e);
    return out;
}

// Appends just the scenes the build list lacks, so the existing order is kept and a second call
// adds nothing.
void LevelList::addToBuildList() {
    auto names = engine::SceneManager::buildList();
    for (auto& e : all())
        if (std::find(names.begin(), names.end(), e.scene) == names.end()) names.push_back(e.scene);
    engine::SceneManager::setBuildList(std::move(names));
}

}  // namespace game
