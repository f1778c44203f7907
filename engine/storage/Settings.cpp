/*
 * Keeps preferences in a map held in module state, fills it from one JSON file at first use and
 * writes the whole map back on a flush. Lookups and changes go through ready(), which loads the
 * state again when the engine's data folder differs from the one it came from. A change touches
 * only memory and raises a dirty flag; flush() turns the map into JSON and lowers the flag once
 * the write has succeeded.
 */
#include "engine/storage/Settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"
#include "engine/storage/DataFiles.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

struct SettingsState {
    // Set even when no file was found, so a missing file is not looked for again on every lookup.
    bool loaded = false;
    // The folder the values came from; empty when there is no engine (values then live in memory only).
    std::filesystem::path dir;
    std::map<std::string, Value> values;
    bool dirty = false;
};

SettingsState& state() { return Engine::currentModuleState<SettingsState>(); }

std::filesystem::path filePath(const std::filesystem::path& dir) { return dir / Settings::kFileName; }

void setAside(const std::filesystem::path& file, const std::string& why) {
    auto target = storage::moveAside(file);
    if (target.empty())
        Log::error("settings: " + file.filename().string() + " is damaged (" + why +
                   ") and cannot be moved aside");
    else
        Log::warning("settings: " + file.filename().string() + " is damaged (" + why + "); moved aside to " +
                     target.filename().string() + ", starting empty");
}

// JSON has no literal for NaN or infinity, so these are written as strings that decodeFloat()
// turns back. A finite float widens to double exactly and so reads back as the same value.
Json encodeFloat(float f) {
    if (std::isfinite(f)) return double(f);
    return std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf");
}

bool decodeFloat(const Json& j, float& out) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Checked before the cast, since converting a double beyond float's range is undefined:
        // 1e39 is refused because the largest float is about 3.4e38.
        if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
        out = float(d);
        return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") out = std::nanf("");
    else if (s == "inf") out = INFINITY;
    else if (s == "-inf") out = -INFINITY;
    else return false;
    return true;
}

void readFile(SettingsState& st) {
    auto file = filePath(st.dir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::error("settings: cannot read " + file.string());
        return;
    }
    std::string why;
    auto parsed = parseJson(buffer.str(), why);
    // The order matters: each test relies on the one before it, and a null result must not be
    // dereferenced.
    if (!parsed || !parsed->is_object() || !parsed->contains("values") || !(*parsed)["values"].is_object()) {
        setAside(file, !parsed ? "not valid JSON: " + why : "not a settings file");
        return;
    }
    const Json& doc = *parsed;
    for (const auto& [key, entry] : doc["values"].items()) {
        // Both pointers stay null when the entry is not an object or lacks the member, so a
        // malformed entry is skipped on its own and the rest still load.
        const Json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const Json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
        bool ok = false;
        if (type && value && type->is_string()) {
            const auto& t = type->get_ref<const std::string&>();
            if (t == "int" && value->is_number_integer()) {
                int64_t v = value->get<int64_t>();
                // Read as 64 bits first so that a number such as 3000000000 is rejected here
                // instead of wrapping when narrowed to int.
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    st.values[key] = int(v);
                    ok = true;
                }
            } else if (t == "float") {
                float f = 0;
                if ((ok = decodeFloat(*value, f))) st.values[key] = f;
            } else if (t == "string" && value->is_string()) {
                st.values[key] = value->get<std::string>();
                ok = true;
            }
        }
        if (!ok)
            Log::warning("settings: " + file.filename().string() + ": entry \"" + key +
                         "\" is malformed; ignored");
    }
}

// Reads the file of the current engine's data folder the first time it is needed.
SettingsState& ready() {
    auto& st = state();
    std::filesystem::path dir = Engine::exists() ? Engine::current().dataDir() : std::filesystem::path();
    // Without an engine both paths are empty and compare equal, so values held only in memory
    // survive from call to call. A different folder replaces the whole state, including changes
    // not yet flushed.
    if (st.loaded && st.dir == dir) return st;
    st = SettingsState{};
    st.loaded = true;
    st.dir = dir;
    if (!dir.empty()) readFile(st);
    return st;
}

template <class T>
T get(const std::string& key, T fallback) {
    auto& st = ready();
    auto it = st.values.find(key);
    if (it == st.values.end()) return fallback;
    // The held type must match exactly, with no conversion: a key set as int 1 gives the fallback
    // when read as float.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

void set(const std::string& key, Value value) {
    auto& st = ready();
    auto it = st.values.find(key);
    // Variants compare their type before their value, so int 1 replaced by float 1.0 counts as a
    // change. NaN never equals itself, so storing it again marks the state dirty each time.
    if (it != st.values.end() && it->second == value) return;
    st.values[key] = std::move(value);
    st.dirty = true;
}

}  // namespace

int Settings::getInt(const std::string& key, int fallback) { return get<int>(key, fallback); }
float Settings::getFloat(const std::string& key, float fallback) { return get<float>(key, fallback); }
std::string Settings::getString(const std::string& key, const std::string& fallback) {
    return get<std::string>(key, fallback);
}
void Settings::setInt(const std::string& key, int value) { set(key, value); }
void Settings::setFloat(const std::string& key, float value) { set(key, value); }
void Settings::setString(const std::string& key, const std::string& value) { set(key, value); }
bool Settings::hasKey(const std::string& key) { return ready().values.count(key) > 0; }

void Settings::deleteKey(const std::string& key) {
    auto& st = ready();
    if (st.values.erase(key) > 0) st.dirty = true;
}

void Settings::flush() {
    // Uses state() and not ready(), so a flush never triggers a load and writes to the folder the
    // values came from, even if the engine's folder has changed since.
    auto& st = state();
    if (!st.loaded || !st.dirty) return;
    if (st.dir.empty()) {
        Log::warning("settings: no data folder; preferences are kept in memory only");
        return;
    }
    Json values = Json::object();
    for (const auto& [key, value] : st.values) {
        Json entry;
        if (auto* i = std::get_if<int>(&value)) entry = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entry = {{"type", "float"}, {"value", encodeFloat(*f)}};
        else entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        values[key] = std::move(entry);
    }
    Json doc = {{"version", 1}, {"values", std::move(values)}};
    // Replace bad UTF-8 rather than throw: a preference text is never worth losing the whole file.
    std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    // The flag stays up after a failed write, so the next flush tries again even without a new
    // change.
    if (storage::writeFileAtomically(filePath(st.dir), text, error)) st.dirty = false;
    else Log::error("settings: not saved: " + error);
}

void Settings::close() {
    // Must come before the reset, which discards the values and the dirty flag that flush() needs.
    flush();
    state() = SettingsState{};
}

}  // namespace engine
