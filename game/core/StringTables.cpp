/*
 * Loads the ids of each language file into a map of sets, then answers questions about that map
 * without touching the disk again. Problems are appended to the caller's list as readable lines
 * instead of stopping the run, so one pass reports everything it finds. The read must come first,
 * since the checks see only the tables it returned.
 */
#include "game/core/StringTables.h"

#include <filesystem>

#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/JsonFile.h"
#include "engine/object/Transform.h"
#include "game/core/LanguageChanger.h"

namespace game {

namespace {
// "Panel/BtnOk/Label": the object's place under its tree's root.
std::string pathOf(const engine::GameObject& go, const engine::GameObject& root) {
    std::string path = go.name();
    // Climbs from the object and stops just below the root, putting each parent's name in front:
    // "Label", "BtnOk/Label", "Panel/BtnOk/Label".
    for (const engine::Transform* t = go.transform().parent(); t && &t->gameObject() != &root;
         t = t->parent())
        path = t->gameObject().name() + "/" + path;
    // For the root itself the climb never meets the root and runs to the top of the tree, so that
    // path is dropped for the plain name.
    return &go == &root ? go.name() : root.name() + "/" + path;
}
}  // namespace

StringTables StringTables::read(std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    StringTables tables;
    const fs::path dir = engine::ContentLoader::contentDir() / "strings";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back(dir.string() + ": no string tables");
        return tables;
    }
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string error;
        auto doc = engine::readJsonFile(e.path(), error);
        if (!doc || !doc->is_object()) {
            // The error text is filled by a failed read; a file that parsed but is, say, an array
            // needs its own message.
            problems.push_back(doc ? e.path().string() + ": not a JSON object of texts" : error);
            continue;
        }
        // The entry is made even for an empty object, so that language still takes part and lacks
        // every id. A file rejected above gets no entry and causes no such follow-up reports.
        auto& ids = tables.ids_[e.path().stem().string()];
        for (auto& [id, text] : doc->items()) {
            if (text.is_string()) ids.insert(id);
            else problems.push_back(e.path().string() + ": \"" + id + "\" is not a text");
        }
    }
    return tables;
}

// Takes every ordered pair, so gaps show in both directions: with {a, b} and {a, c}, the second
// lacks b and the first lacks c. A table paired with itself reports nothing.
void StringTables::compare(std::vector<std::string>& problems) const {
    for (auto& [language, ids] : ids_)
        for (auto& [other, otherIds] : ids_)
            for (auto& id : ids)
                if (!otherIds.count(id))
                    problems.push_back("strings/" + other + ".json lacks \"" + id + "\" (strings/" +
                                       language + ".json has it)");
}

bool StringTables::hasEverywhere(const std::string& id) const {
    // Without this, the loop would find no table lacking the id and the answer would be true.
    if (ids_.empty()) return false;
    for (auto& [language, ids] : ids_)
        if (!ids.count(id)) return false;
    return true;
}

void StringTables::checkChangers(const engine::GameObject& root, const std::string& where,
                                 std::vector<std::string>& problems) const {
    for (const LanguageChanger* c : root.getComponentsInChildren<LanguageChanger>(true)) {
        const std::string at = where + ": " + pathOf(c->gameObject(), root) + ": LanguageChanger";
        if (c->id.empty()) {
            problems.push_back(at + " names no text (\"id\")");
            // An empty id is reported once here rather than again for each table.
            continue;
        }
        for (auto& [language, ids] : ids_)
            if (!ids.count(c->id))
                problems.push_back(at + " names \"" + c->id + "\", which strings/" + language +
                                   ".json lacks");
    }
}

}  // namespace game
