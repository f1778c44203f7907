#include "engine/platform/Localization.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/object/ContentLoader.h"
#include "engine/object/JsonFile.h"
#include "engine/object/Log.h"
#include "engine/platform/Config.h"

namespace engine {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct LocState {
    bool ready = false;
    std::string language = "en";
    Table current, english;
    std::set<std::string> warned;
};

LocState& st() {
    static LocState s;
    return s;
}

bool validLanguage(const std::string& l) {
    if (l.empty() || l.size() > 16) return false;
    for (char c : l)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

Table loadTable(const std::string& language) {
    Table t;
    // The language name becomes a file name: only plain names are accepted.
    if (!validLanguage(language)) {
        Log::error("localization: \"" + language + "\" is not a language name");
        return t;
    }
    auto file = ContentLoader::contentDir() / "strings" / (language + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::warning("localization: no table " + file.string());
        return t;
    }
    std::string why;
    auto doc = readJsonFile(file, why);
    if (!doc || !doc->is_object()) {
        Log::error("localization: " + (doc ? file.string() + " is not a JSON object of strings" : why));
        return t;
    }
    for (auto& [k, v] : doc->items()) {
        if (v.is_string()) t[k] = v.get<std::string>();
        else Log::error("localization: " + file.string() + ": \"" + k + "\" is not a text");
    }
    return t;
}

void ensure() {
    auto& s = st();
    if (s.ready) return;
    s.ready = true;
    s.english = loadTable("en");
    s.language = Config::getString("app.language", "en");
    s.current = s.language == "en" ? s.english : loadTable(s.language);
}

}  // namespace

std::string Localization::get(const std::string& id) {
    ensure();
    auto& s = st();
    if (auto it = s.current.find(id); it != s.current.end()) return it->second;
    if (auto it = s.english.find(id); it != s.english.end()) return it->second;
    if (s.warned.insert(id).second) Log::warning("localization: no string \"" + id + "\"");
    return id;
}

bool Localization::has(const std::string& id) {
    ensure();
    return st().current.count(id) || st().english.count(id);
}

const std::string& Localization::language() {
    ensure();
    return st().language;
}

void Localization::setLanguage(const std::string& language) {
    ensure();
    auto& s = st();
    s.language = language;
    s.current = language == "en" ? s.english : loadTable(language);
    s.warned.clear();
}

void Localization::reset() { st() = LocState{}; }

}  // namespace engine
