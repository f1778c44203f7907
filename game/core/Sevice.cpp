#include "game/core/Sevice.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/UrlOpener.h"

namespace game {

bool Sevice::isDialogRateShow = false;

namespace {
// Percent-encodes everything but the characters a package name or account name is made of, so a name from
// outside (the promoted-apps list) cannot add query keys, fragments or a second link.
std::string encode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-') {
            out += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string link(const char* key) { return engine::Config::getString(std::string("links.") + key); }

// The host of a web store address ("https://apps.example.com/x" → "apps.example.com").
std::string hostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find('/', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

std::string Sevice::ios_AppID() { return link("iosAppId"); }

std::string Sevice::GetAppLink(const std::string& packageName, bool native) {
    return GetAppLink(engine::App::platform(), packageName, native);
}

std::string Sevice::GetAppLink(engine::Platform platform, const std::string& packageName, bool native) {
    const std::string package = encode(packageName.empty() ? engine::App::packageId() : packageName);
    // Without a store app (a desktop) the store's own link would open nothing: its web page opens.
    native = native && engine::UrlOpener::current().opensStoreApps();
    switch (platform) {
        case engine::Platform::Android:
            if (native) return "market://details?id=" + package;
            return link("storeWeb") + "/store/apps/details?id=" + package;
        case engine::Platform::IPhone:
            // The web page carries the store number too: a bare ".../id" names no app.
            if (native)
                return "itms-apps://" + hostOf(link("appleStoreWeb")) + "/app/id" + encode(ios_AppID());
            return link("appleStoreWeb") + "/app/id" + encode(ios_AppID());
        case engine::Platform::Desktop: break;
    }
    return link("developerPage");
}

std::string Sevice::MoreGameLink(engine::Platform platform) {
    const std::string developer = encode(link("developerName"));
    switch (platform) {
        case engine::Platform::Android: return link("storeWeb") + "/store/apps/developer?id=" + developer;
        case engine::Platform::IPhone:
            return "itms-apps://" + hostOf(link("appleStoreWeb")) + "/app/id" + developer;
        case engine::Platform::Desktop: break;
    }
    return link("developerPage");
}

bool Sevice::OpenLink(const std::string& url) {
    if (url.empty()) return false;
    return engine::UrlOpener::openUrl(url);
}

void Sevice::RateIt() { OpenLink(GetAppLink("", true)); }

void Sevice::MoreGameClick() { OpenLink(MoreGameLink(engine::App::platform())); }

}  // namespace game
