/*
 * Hands a link or a folder to an external program in a child process. open() and openFolder()
 * check their argument first, then share spawn(), which records the child in children_ for reap()
 * to collect later.
 */
#include "engine/platform/DesktopUrlOpener.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment.
extern char** environ;
#endif

#include "engine/core/Log.h"

namespace engine {

bool DesktopUrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        Log::warning("url: refused to open a link that is not http, https, market or itms-apps");
        return false;
    }
    return spawn(url, "a link");
}

bool DesktopUrlOpener::openFolder(const std::filesystem::path& folder) {
    if (!isFolderAllowed(folder)) {
        Log::warning("url: refused to open a folder that is not an existing directory");
        return false;
    }
    return spawn(folder.string(), "a folder");
}

// The browser build hands links to the page instead (BrowserUrlOpener.cpp).
#ifndef __EMSCRIPTEN__
DesktopUrlOpener::~DesktopUrlOpener() { reap(false); }

// True means the program started, not that it managed to open anything.
bool DesktopUrlOpener::spawn(const std::string& argument, const char* what) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = program_;
    std::string link = argument;
    // The argument travels as one argv entry with no shell between, so characters such as & or ;
    // keep their plain meaning.
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // A bare name is looked up in PATH; one with a slash is used as a path.
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ)
                 : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::error("url: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    // Kept because an exited child stays a zombie until it is waited for.
    children_.push_back(pid);
    Log::info(std::string("url: opened ") + what + " with " + program_);
    reap(false);
    return true;
}

void DesktopUrlOpener::reap(bool wait) {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = ::waitpid(children_[i], &status, wait ? 0 : WNOHANG);
        // Zero comes only with WNOHANG and means still running. Otherwise the entry is erased and
        // i stays, as the next pid moves into its place.
        if (r == 0) {
            ++i;
            continue;
        }
        children_.erase(children_.begin() + long(i));
    }
}

#endif

}  // namespace engine
