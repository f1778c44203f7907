#pragma once
// Hands a link to the operating system. Only http, https, market and itms-apps links are opened; every
// other link (file:, javascript:, a bare path, ...) is refused and logged. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the link; false when it was refused or could not be handed over.
    virtual bool open(const std::string& url) = 0;
    // Shows a local folder in the file manager (the desktop's share step). Only an existing directory is
    // opened, given as a path, never as a link: open() keeps refusing file: links.
    virtual bool openFolder(const std::filesystem::path& folder) = 0;
    // Whether a store app answers market: and itms-apps: links here. A desktop has none, so the game
    // gives it the store's web page instead.
    virtual bool opensStoreApps() const { return true; }

    // The opener of the running engine (a recording one when headless, xdg-open in a window).
    static UrlOpener& current();
    // Replaces the opener (tests); the engine owns it. Null restores the default.
    static void install(std::unique_ptr<UrlOpener> opener);
    // Opens through the current opener.
    static bool openUrl(const std::string& url) { return current().open(url); }

    // True for a link this game may open: an allowed scheme and no control characters.
    static bool isAllowed(std::string_view url);
    // True for a folder openFolder may show: an existing directory, an absolute path without control
    // characters.
    static bool isFolderAllowed(const std::filesystem::path& folder);
};

}  // namespace engine
