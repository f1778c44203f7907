#pragma once
// A recording opener for tests and headless runs: remembers every link it was asked to open (refused
// ones are not opened, as on the desktop) and never starts a program.
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class FakeUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
    bool openFolder(const std::filesystem::path& folder) override;
    bool opensStoreApps() const override { return storeApps; }
    // Whether it stands for a phone with a store app (true) or a desktop (false).
    bool storeApps = true;
    // Links opened, in order.
    std::vector<std::string> opened;
    // Links refused, in order.
    std::vector<std::string> refused;
    // Folders shown, in order.
    std::vector<std::filesystem::path> foldersOpened;
};

}  // namespace engine
