#pragma once
// Where the tests that draw pictures put them: the folder $EMBERLOFT_PICTURES_DIR names when it is set
// (scripts/draw-readme-pictures sets it to collect them for the README), else a folder of this process
// under the system's temporary folder, removed when the process ends. A test run never writes into the
// checkout or the build folder, whichever folder it runs in.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testpictures {

class PicturesDir {
public:
    static const std::filesystem::path& path() {
        static PicturesDir dir;
        return dir.path_;
    }

private:
    PicturesDir() {
        if (const char* env = std::getenv("EMBERLOFT_PICTURES_DIR"); env && *env) {
            path_ = env;
        } else {
            path_ =
                std::filesystem::temp_directory_path() / ("emberloft-pictures-" + std::to_string(::getpid()));
            temporary_ = true;
        }
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
    }
    ~PicturesDir() {
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
    bool temporary_ = false;
};

// The file `name` in the pictures folder.
inline std::string picture(const std::string& name) { return (PicturesDir::path() / name).string(); }

}  // namespace testpictures
