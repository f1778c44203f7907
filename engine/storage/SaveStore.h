#pragma once
// The progress store: typed values under text keys in named files of the data folder. Every save is
// durable when it returns. A value read with another type than it was saved with counts as absent.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class SaveStore {
public:
    // The stored value, or `fallback` when the file or key is missing (or holds another type).
    static int32_t load(const std::string& key, const std::string& file, int32_t fallback);
    static double load(const std::string& key, const std::string& file, double fallback);
    static bool load(const std::string& key, const std::string& file, bool fallback);
    static std::string load(const std::string& key, const std::string& file, const std::string& fallback);
    static std::string load(const std::string& key, const std::string& file, const char* fallback) {
        return load(key, file, std::string(fallback));
    }
    // Stores the value; durable before returning. Failures are logged (the value is then not kept).
    static void save(const std::string& key, int32_t value, const std::string& file);
    static void save(const std::string& key, double value, const std::string& file);
    static void save(const std::string& key, bool value, const std::string& file);
    static void save(const std::string& key, const std::string& value, const std::string& file);
    static void save(const std::string& key, const char* value, const std::string& file) {
        save(key, std::string(value), file);
    }
    // Adds `amount` to the whole number under `key` in one durable change, with no separate read, and
    // returns the sum stored: kept within `lowest`..`highest`; a missing value, or one of another type or
    // outside that range, counts as `fallback`. Empty when nothing was kept (the failure is logged).
    static std::optional<int32_t> add(const std::string& key, int32_t amount, const std::string& file,
                                      int32_t lowest, int32_t highest, int32_t fallback);
    // Closes every open store file (the engine does this at shut-down; tests between cases).
    static void closeAll();

    // Makes every save to `file` on this thread, from its construction to its end, one change: they are
    // kept together with one sync when the outermost batch ends, or none is kept (a failed save, a failed
    // commit). Loads inside it see its saves. Batches nest; an inner one joins the outer. Main thread only.
    class Batch {
    public:
        explicit Batch(std::string file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::string file_;
    };
};

}  // namespace engine
