/*
 * Looks texts up by id in the current language's table, then in the English one, and hands back
 * the id itself when neither has it. Both tables are loaded by ensure() on first use, so every
 * public call that reads them goes through it first. A table that cannot be read is logged and
 * stays empty, which leaves its language running on English.
 */
#include "engine/platform/Localization.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"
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

LocState& st() { return Engine::currentModuleState<LocState>(); }

// Accepts 1 to 16 letters, digits, '-' or '_'. With no dots or slashes allowed, a name such as
// "../x" cannot lead out of the strings folder.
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
    if (!doc) {
        Log::error("localization: " + why + "; its strings fall back to English");
        return t;
    }
    if (!doc->is_object()) {
        Log::error("localization: " + file.string() + " is not a JSON object of strings");
        return t;
    }
    for (auto& [k, v] : doc->items()) {
        // A value that is not a string is skipped and logged; the rest of the table is kept.
        if (v.is_string()) t[k] = v.get<std::string>();
        else Log::error("localization: " + file.string() + ": \"" + k + "\" is not a text");
    }
    return t;
}

// Asks quietly, where loadTable() would log a warning for a missing file.
bool hasTable(const std::string& language) {
    std::error_code ec;
    return validLanguage(language) && std::filesystem::is_regular_file(
                                          ContentLoader::contentDir() / "strings" / (language + ".json"), ec);
}

// "de_DE.UTF-8", "pt-BR", "es@euro" -> "de", "pt", "es"; "C" and "POSIX" say nothing.
std::string languageOfLocale(const char* locale) {
    if (!locale) return {};
    std::string l = locale;
    // Cut at the colon first: in "en:de_DE" the first underscore belongs to the second entry, and
    // cutting there would leave "en:de".
    if (auto colon = l.find(':'); colon != std::string::npos) l.resize(colon);  // LANGUAGE is a list
    if (auto cut = l.find_first_of("_.@-"); cut != std::string::npos) l.resize(cut);
    for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (l == "c" || l == "posix") return {};
    return l;
}

// The configured language; "system" (or none) takes the system's, falling back to English when the
// game has no table for it.
std::string chooseLanguage() {
    std::string configured = Config::getString("app.language", "system");
    // Taken without checking for a table, so a configured language that lacks one is still what
    // language() reports, while its texts come from English.
    if (configured != "system") return configured;
    std::string system = Localization::systemLanguage();
    if (system.empty()) return "en";
    if (!hasTable(system)) {
        Log::info("localization: no table for the system language \"" + system + "\"; using English");
        return "en";
    }
    return system;
}

void ensure() {
    auto& s = st();
    if (s.ready) return;
    // Set whatever the loads bring, so a missing table is not looked for again on each lookup.
    s.ready = true;
    // English comes first because it is copied below when it is also the chosen language, which
    // saves reading the file twice.
    s.english = loadTable("en");
    s.language = chooseLanguage();
    s.current = s.language == "en" ? s.english : loadTable(s.language);
}

}  // namespace

std::string Localization::get(const std::string& id) {
    ensure();
    auto& s = st();
    if (auto it = s.current.find(id); it != s.current.end()) return it->second;
    if (auto it = s.english.find(id); it != s.english.end()) return it->second;
    // insert() reports whether the id is new, so a text asked for every frame is warned about once
    // per language.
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
    // Runs first so that the initial load is over; otherwise the next lookup would trigger it and
    // replace the language set here.
    ensure();
    auto& s = st();
    s.language = language;
    s.current = language == "en" ? s.english : loadTable(language);
    s.warned.clear();
}

std::string Localization::systemLanguage() {
    // The order the C library reads them in: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string l = languageOfLocale(std::getenv(var));
        // A variable that names no language passes the question on: LC_ALL=C with LANG=de_DE.UTF-8
        // gives "de".
        if (!l.empty() && validLanguage(l)) return l;
    }
    return {};
}

}  // namespace engine
