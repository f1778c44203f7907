#pragma once
// Build settings from content/config.json (or the file given with --config): the clock server, the
// promoted-apps host, ad ids, the leaderboard id, store and developer links. Keys are dotted paths into
// the JSON ("ads.bannerId"). Values are never written to the log: some are account ids.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Config {
public:
    // The value at `key`, or `fallback` when it is missing or of another type (logged once per key).
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static int getInt(const std::string& key, int fallback = 0);
    static double getDouble(const std::string& key, double fallback = 0.0);
    static bool getBool(const std::string& key, bool fallback = false);
    static bool has(const std::string& key);
    // Replaces a value in memory (tests point hosts at their own server). Lasts until the next reload.
    static void set(const std::string& key, nlohmann::json value);
    // Reads the file again and drops every set(); the engine calls it at start-up.
    static void reload();
    // The whole settings document (read only).
    static const nlohmann::json& document();
};

}  // namespace engine
