#pragma once
// The settings store: small preferences (int, float, text) kept in memory and written to the data folder
// atomically when the app pauses or quits (or on flush()).
#include <string>

namespace engine {

class Settings {
public:
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.0f);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    // Writes the store to disk now (temporary file, fsync, rename).
    static void flush();
};

}  // namespace engine
