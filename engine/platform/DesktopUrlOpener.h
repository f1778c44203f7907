#pragma once
// The desktop opener: starts `xdg-open` with the link as its one argument (an argument list, never a
// shell), so nothing in the link is interpreted. Finished children are reaped each frame.
#include <sys/types.h>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class DesktopUrlOpener : public UrlOpener {
public:
    // `program` is looked up on PATH unless it holds a slash.
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUrlOpener() override;
    bool open(const std::string& url) override;
    // Starts the same program with the folder's path as its one argument.
    bool openFolder(const std::filesystem::path& folder) override;
    bool opensStoreApps() const override { return false; }
    // Reaps children that have ended; with `wait`, waits for all of them (tests).
    void reap(bool wait = false);

private:
    bool spawn(const std::string& argument, const char* what);
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
