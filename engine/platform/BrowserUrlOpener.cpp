// The opener of a window in the browser build: a link opens in a new tab of the page's browser, and the
// share step's folder (a screenshot's) is offered as its newest picture, through the share sheet.
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/DesktopUrlOpener.h"

namespace engine {

DesktopUrlOpener::~DesktopUrlOpener() = default;

bool DesktopUrlOpener::spawn(const std::string& argument, const char* what) {
    std::error_code ec;
    if (std::filesystem::is_directory(argument, ec)) {
        std::filesystem::path newest;
        std::filesystem::file_time_type when{};
        for (auto& e : std::filesystem::directory_iterator(argument, ec)) {
            if (e.path().extension() != ".png") continue;
            auto t = e.last_write_time(ec);
            if (newest.empty() || t > when) newest = e.path(), when = t;
        }
        if (newest.empty()) {
            Log::warning("url: the folder holds no picture to offer");
            return false;
        }
        bool offered = browser::share("", "", newest);
        if (offered) Log::info("url: offered the folder's newest picture through the browser");
        return offered;
    }
    if (!browser::openUrl(argument)) {
        Log::error(std::string("url: the browser did not open ") + what);
        return false;
    }
    Log::info(std::string("url: opened ") + what + " in a new tab");
    return true;
}

void DesktopUrlOpener::reap(bool) {}

}  // namespace engine
