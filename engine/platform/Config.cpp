/*
 * Loads the settings JSON on first use and answers lookups by dotted key. The typed getters share
 * one path: find walks the document, and a missing or wrongly typed value yields the caller's
 * fallback. Changes made with set live in the same in-memory document, so later lookups see them
 * until a reload replaces it.
 */
#include "engine/platform/Config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"

namespace engine {
namespace {

struct ConfigState {
    bool loaded = false;
    nlohmann::json doc = nlohmann::json::object();
    std::set<std::string> warned;
};

ConfigState& st() { return Engine::currentModuleState<ConfigState>(); }

void load() {
    auto& s = st();
    // Marked as loaded before the file is read, so a missing or malformed file leaves an empty
    // document and is not tried again at every lookup.
    s.loaded = true;
    s.doc = nlohmann::json::object();
    s.warned.clear();
    std::filesystem::path file = ContentLoader::contentDir() / "config.json";
    // A file named in the engine's options takes the place of the one in the content folder.
    if (Engine::exists() && !Engine::current().options().configFile.empty())
        file = Engine::current().options().configFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::warning("config: cannot read " + file.string() + "; using defaults");
        return;
    }
    std::string why;
    auto doc = readJsonFile(file, why);
    if (!doc || !doc->is_object()) {
        Log::error("config: " + (doc ? file.string() + " is not a JSON object" : why) + "; using defaults");
        return;
    }
    s.doc = std::move(*doc);
}

// Descends one object per key part: "ads.bannerId" looks up "ads", then "bannerId" inside it.
// Arrays are not indexed, and a member whose own name contains a dot cannot be reached. The
// pointer leads into the live document, so use it before any set or reload.
const nlohmann::json* find(const std::string& key) {
    if (!st().loaded) load();
    const nlohmann::json* node = &st().doc;
    size_t start = 0;
    while (start <= key.size()) {
        size_t dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
    return nullptr;
}

void warnType(const std::string& key, const char* wanted) {
    // The insert succeeds only the first time, which limits the log to one line per key, whichever
    // getter asks. Loading clears the set.
    if (st().warned.insert(key).second)
        Log::warning(std::string("config: \"") + key + "\" is not " + wanted + "; using the default");
}

}  // namespace

std::string Config::getString(const std::string& key, const std::string& fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        warnType(key, "a text");
        return fallback;
    }
    return v->get<std::string>();
}

int Config::getInt(const std::string& key, int fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    // A number written as 3.0 is stored as floating point and refused here, while getDouble
    // accepts both 3 and 3.0.
    if (!v->is_number_integer()) {
        warnType(key, "a whole number");
        return fallback;
    }
    return v->get<int>();
}

double Config::getDouble(const std::string& key, double fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        warnType(key, "a number");
        return fallback;
    }
    return v->get<double>();
}

bool Config::getBool(const std::string& key, bool fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        warnType(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

// True for a value of any type, even an explicit null, so a typed getter may still return its
// fallback.
bool Config::has(const std::string& key) { return find(key) != nullptr; }

void Config::set(const std::string& key, nlohmann::json value) {
    if (!st().loaded) load();
    nlohmann::json* node = &st().doc;
    size_t start = 0;
    for (;;) {
        size_t dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A plain value in the way is replaced: setting "a.b" while "a" is 5 turns "a" into an
        // object holding only "b".
        if (!node->is_object()) *node = nlohmann::json::object();
        if (dot == std::string::npos) {
            (*node)[part] = std::move(value);
            return;
        }
        // Creates a null member when the part is missing, which the next round turns into an
        // object.
        node = &(*node)[part];
        start = dot + 1;
    }
}

void Config::reload() { load(); }

const nlohmann::json& Config::document() {
    if (!st().loaded) load();
    return st().doc;
}

}  // namespace engine
