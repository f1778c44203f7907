#pragma once
// A temporary data folder that outlives several engines, as the app's folder outlives restarts; removed
// with the fixture. Shared by the store, settings and kill tests.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"

namespace storagetest {

// The progress-store file the storage tests write.
inline const std::string kStoreFile = "temp3.kvf";

// A fresh engine on the data folder `dir`.
inline std::unique_ptr<engine::testing::Harness> engineOn(const std::filesystem::path& dir) {
    engine::testing::HarnessOptions o;
    o.dataDir = dir;
    return std::make_unique<engine::testing::Harness>(o);
}

struct DataFolder {
    std::filesystem::path dir;
    explicit DataFolder(const std::string& prefix = "emberloft-store") {
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // A fresh engine on this folder.
    std::unique_ptr<engine::testing::Harness> engine() const { return engineOn(dir); }
    std::filesystem::path file(const std::string& name) const { return dir / name; }
};

}  // namespace storagetest
