#pragma once
// The settings store: small preferences (int, float, text) kept in memory and written to the data folder
// atomically when the app pauses or quits (or on flush()). The file ("settings.json" in the data folder) is
// read at first use; a damaged file is set aside and read as empty. Main thread only.
#include <string>

namespace engine {

class Settings {
public:
    // The stored value, or `fallback` when the key is missing or holds another type.
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.0f);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    // Replaces the key's value (and type) in memory; durable at the next flush.
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    // Writes the store to disk now (temporary file, fsync, rename).
    static void flush();
    // Flushes, then forgets the in-memory values so the next use reads the file again (the engine calls
    // this when it shuts down).
    static void close();
    // The file name inside the data folder.
    static constexpr const char* kFileName = "settings.json";
};

}  // namespace engine
