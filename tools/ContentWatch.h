#pragma once
// Live reload for designers (--watch without a replay): every quarter of a second of real time it looks for
// changed files under content/; when one changed it reloads the running scene with fresh prefabs, records,
// pictures and level list. A JSON file that does not read keeps the running scene and logs its file, line
// and fault.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace tools {

class ContentWatch {
public:
    // Starts watching `contentDir` (notes every file's time and size now).
    void begin(const std::filesystem::path& contentDir);
    // Checks for changes when a quarter second has passed since the last look; call once per frame.
    void poll();
    bool isWatching() const { return !dir_.empty(); }

private:
    using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
    std::map<std::filesystem::path, Stamp> scan() const;

    std::filesystem::path dir_;
    std::map<std::filesystem::path, Stamp> files_;
    std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace tools
