/*
 * Decides which links may be opened, routes the static calls to the running engine's opener, and
 * implements the opener that records links instead of launching them.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/PlatformSubsystem.h"

namespace engine {

bool UrlOpener::isAllowed(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    // Lower-cased so that "HTTPS:" matches too.
    for (char c : url.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps") return false;
    // Refuses a bare scheme: "http:" has size 5 and its colon at 4.
    if (url.size() == colon + 1) return false;
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative, and so as control
    // characters, where char is signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

UrlOpener& UrlOpener::current() { return PlatformSubsystem::services().urlOpener(); }

void UrlOpener::install(std::unique_ptr<UrlOpener> opener) {
    PlatformSubsystem::services().setUrlOpener(std::move(opener));
}

bool FakeUrlOpener::open(const std::string& url) {
    if (!isAllowed(url)) {
        Log::warning("url: refused to open a link that is not http, https, market or itms-apps");
        refused.push_back(url);
        return false;
    }
    opened.push_back(url);
    Log::info("url: (recorded) opened a link");
    return true;
}

}  // namespace engine
