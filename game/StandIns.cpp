// TEMPORARY: minimal in-memory stand-ins for engine facilities whose implementations are still being
// written on other branches (stores, sound). They let the game and its tests link meanwhile and
// are deleted the moment the real ones are merged (a duplicate-symbol link error says when).
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/object/Engine.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
using Value = std::variant<int32_t, double, bool, std::string>;
struct Stores {
    std::map<std::string, Value> save;  // file + '\n' + key
    std::map<std::string, std::variant<int, float, std::string>> settings;
    std::vector<std::string> audio;
};
// One set per data folder, so a new test folder starts empty and a restart on the same folder keeps values.
Stores& st() {
    static std::map<std::string, Stores> all;
    return all[Engine::exists() ? Engine::current().dataDir().string() : std::string()];
}
template <class T>
T loadAs(const std::string& key, const std::string& file, T fallback) {
    auto& m = st().save;
    auto it = m.find(file + '\n' + key);
    if (it == m.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

int32_t SaveStore::load(const std::string& k, const std::string& f, int32_t d) { return loadAs(k, f, d); }
double SaveStore::load(const std::string& k, const std::string& f, double d) { return loadAs(k, f, d); }
bool SaveStore::load(const std::string& k, const std::string& f, bool d) { return loadAs(k, f, d); }
std::string SaveStore::load(const std::string& k, const std::string& f, const std::string& d) { return loadAs(k, f, d); }
void SaveStore::save(const std::string& k, int32_t v, const std::string& f) { st().save[f + '\n' + k] = v; }
void SaveStore::save(const std::string& k, double v, const std::string& f) { st().save[f + '\n' + k] = v; }
void SaveStore::save(const std::string& k, bool v, const std::string& f) { st().save[f + '\n' + k] = v; }
void SaveStore::save(const std::string& k, const std::string& v, const std::string& f) { st().save[f + '\n' + k] = v; }
void SaveStore::closeAll() {}

int Settings::getInt(const std::string& k, int d) {
    auto it = st().settings.find(k);
    if (it == st().settings.end()) return d;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : d;
}
float Settings::getFloat(const std::string& k, float d) {
    auto it = st().settings.find(k);
    if (it == st().settings.end()) return d;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : d;
}
std::string Settings::getString(const std::string& k, const std::string& d) {
    auto it = st().settings.find(k);
    if (it == st().settings.end()) return d;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : d;
}
void Settings::setInt(const std::string& k, int v) { st().settings[k] = v; }
void Settings::setFloat(const std::string& k, float v) { st().settings[k] = v; }
void Settings::setString(const std::string& k, const std::string& v) { st().settings[k] = v; }
bool Settings::hasKey(const std::string& k) { return st().settings.count(k) > 0; }
void Settings::deleteKey(const std::string& k) { st().settings.erase(k); }
void Settings::flush() {}

void AudioManager::play(const std::string& name) { st().audio.push_back("play:" + name); }
void AudioManager::stop(const std::string& name) { st().audio.push_back("stop:" + name); }
bool AudioManager::isPlaying(const std::string&) { return false; }
void AudioManager::setMuted(bool) {}
bool AudioManager::isMuted() { return false; }
const std::vector<std::string>& AudioManager::history() { return st().audio; }
void AudioManager::clearHistory() { st().audio.clear(); }

}  // namespace engine
