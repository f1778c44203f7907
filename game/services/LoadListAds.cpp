/*
 * Fills the shared appdata_ in one coroutine per start: a cache file stamped with today's date is
 * used as it is, otherwise the list is downloaded, parsed, stamped and saved. isListAppLoaded_ is
 * raised only after the list has been shuffled, so code polling it can read the list at once; a
 * list held without the flag is out of date. Parsing refuses a malformed list outright but merely
 * skips entries that can't be promoted. Icons are loaded separately by a static coroutine that
 * compares each address with the configured host and works on the caller's objects, not on this
 * component.
 */
#include "game/services/LoadListAds.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/object/JsonFile.h"
#include "engine/platform/App.h"
#include "engine/platform/Config.h"
#include "engine/render/Texture.h"
#include "engine/time/DateTime.h"
#include "engine/time/Random.h"
#include "game/core/Hub.h"

namespace game {

namespace {
constexpr float kMaxIconPause = 0.5f;  // icons come in one after another, not all at once
constexpr float kNameDelay = 1.0f;     // the name shows this long after the icon
// Two separate limits, because a small compressed file can unpack into a huge picture: 1,048,576
// bytes for the download and 262,144 pixels for the image.
constexpr size_t kMaxIconBytes = 1u << 20;
constexpr long kMaxIconPixels = 512L * 512L;

// A whole number as the list gives it: a JSON number read through its decimal text, or a text.
bool wholeNumber(const nlohmann::json& j, int32_t& out) {
    // Going through text gives numbers and strings the same strict test: 7 and "7" pass, while
    // 7.0, "7a", " 7" and "" fail.
    std::string text;
    if (j.is_number()) text = j.dump();
    else if (j.is_string()) text = j.get<std::string>();
    else return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character it can't use, so the end must be checked
    // too: for 7.0 it reads 7 and stops at the dot.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = int32_t(v);
    return true;
}

// A missing key and a value of another type both give an empty string, so unlike a bad id they
// don't refuse the list.
std::string textOf(const nlohmann::json& app, const char* key) {
    auto it = app.find(key);
    if (it == app.end() || !it->is_string()) return {};
    std::string s = it->get<std::string>();
    if (s.size() > AppData::kMaxText) s.resize(AppData::kMaxText);
    return s;
}

// "http://host:port" of an address, lower-cased; empty when it is not an http(s) address of a plain host.
std::string originOf(const std::string& url) {
    std::string lower;
    for (char c : url) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t scheme = lower.find("://");
    if (scheme == std::string::npos) return {};
    std::string s = lower.substr(0, scheme);
    // Any other scheme yields an empty origin, which callers must treat as a refusal, not as a
    // value to compare.
    if (s != "http" && s != "https") return {};
    size_t start = scheme + 3;
    size_t end = lower.find_first_of("/?#", start);
    std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // In "good@other" the real host is "other", and some URL readers take a backslash for a slash;
    // refusing both keeps the compared text equal to the host contacted.
    if (authority.empty() || authority.find('@') != std::string::npos ||
        authority.find('\\') != std::string::npos)
        return {};
    return s + "://" + authority;
}

// Trailing slashes go because the paths appended to the host begin with one.
std::string listHost() {
    std::string host = engine::Config::getString("promotedApps.host");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}
}  // namespace

void playEntryAnimation(engine::GameObject* go) {
    if (!go) return;
    if (auto* a = go->getComponent<engine::Animation>()) a->play();
}

std::string LoadListAds::hostName() { return listHost() + kListPath; }

// Joined as strings on purpose: kDataFile starts with a slash, and the path operator / would treat
// it as absolute and drop the data folder on POSIX systems.
std::filesystem::path LoadListAds::datafile() { return engine::App::dataPath().string() + kDataFile; }

LoadListAds* LoadListAds::ofHub() {
    engine::GameObject* hub = hubObject();
    return hub ? hub->getComponent<LoadListAds>() : nullptr;
}

void LoadListAds::ShuffleListAPP() {
    if (!appdata_) return;
    auto& list = appdata_->listApp;
    const int n = int(list.size());
    // Each place swaps with itself or a later one. With three apps the draws have 3, 2 and 1
    // choices, giving 6 equally likely orders; drawing from the whole list every time would favour
    // some of them.
    for (int i = 0; i < n; ++i) std::swap(list[size_t(i)], list[size_t(engine::Random::range(i, n - 1))]);
}

std::optional<std::vector<App>> LoadListAds::parseList(const std::string& body, std::string& error) {
    // The nesting is bounded before the document is built: every copy or walk of it recurses per level.
    std::string why;
    std::optional<nlohmann::json> parsed = engine::parseJson(body, why);
    if (!parsed) {
        error = "the list is not JSON (" + why + ")";
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        error = "the list is not a JSON object";
        return std::nullopt;
    }
    auto list = doc.find("appsads");
    if (list == doc.end() || !list->is_array()) {
        error = "the list has no \"appsads\" array";
        return std::nullopt;
    }
    const std::string own = engine::App::packageId();
    std::vector<App> apps;
    size_t index = 0;
    for (const nlohmann::json& item : *list) {
        // The index advances for skipped entries too, so a message names the position in the
        // received array, not in the result.
        const std::string where = "appsads[" + std::to_string(index++) + "]";
        if (!item.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        App app;
        // A missing key becomes a null value, which wholeNumber rejects, so one entry without an
        // id refuses the entire list.
        if (!wholeNumber(item.value("id", nlohmann::json()), app.id)) {
            error = where + ".id is not a whole number";
            return std::nullopt;
        }
        if (!wholeNumber(item.value("priority", nlohmann::json()), app.priority)) {
            error = where + ".priority is not a whole number";
            return std::nullopt;
        }
        app.name = textOf(item, "name1");
        app.package = textOf(item, "packageName");
        app.icon = textOf(item, "icon");
        if (app.package == own) continue;
        // An app without a package would open the game's own store page.
        if (app.package.empty()) {
            engine::Log::warning("apps: " + where + " has no package name; it is left out");
            continue;
        }
        // Checked after the skips, so dropped entries don't use up the limit. Entries beyond the
        // break are not validated.
        if (apps.size() == AppData::kMaxApps) {
            engine::Log::warning("apps: the list holds more than " + std::to_string(AppData::kMaxApps) +
                                 " apps; the rest are left out");
            break;
        }
        apps.push_back(std::move(app));
    }
    return apps;
}

std::optional<std::string> LoadListAds::iconAddress(const std::string& icon) {
    const std::string host = listHost();
    const std::string origin = originOf(host);
    // Without a usable host nothing is accepted; otherwise an unreadable icon address, whose
    // origin is also empty, would match it below.
    if (origin.empty()) return std::nullopt;
    // "/i/a.png" is a path on the host, but "//other/a.png" names another host by URL rules, so it
    // falls through to the origin check and fails there.
    if (!icon.empty() && icon[0] == '/' && (icon.size() < 2 || icon[1] != '/')) return host + icon;
    if (originOf(icon) != origin) return std::nullopt;
    return icon;
}

void LoadListAds::start() { startCoroutine(loadList()); }

engine::Routine LoadListAds::loadList() {
    // Taken once before the download, so a fetch that runs past midnight is stamped with the day
    // it began.
    const engine::DateTime today = engine::DateTime::now();
    const std::filesystem::path file = datafile();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (std::optional<AppData> cached = AppData::load(file)) {
            // Kept even when its date is old: if the fetch then fails, the old list stays held
            // while the loaded flag stays false.
            appdata_ = std::move(cached);
            if (appdata_->id == today.day() && appdata_->month == today.month() &&
                appdata_->year == today.year()) {
                ShuffleListAPP();
                isListAppLoaded_ = true;
                co_return;
            }
        } else {
            // Read again next time it would be the same refusal: set aside, the list is fetched afresh.
            std::filesystem::path aside = file;
            aside += ".bad";
            // The error code overload doesn't throw, and a failed rename is ignored because the
            // fetch below goes ahead either way.
            std::filesystem::rename(file, aside, ec);
        }
    }

    engine::WebRequest request = engine::WebRequest::get(hostName());
    request.setMaxBytes(kMaxListBytes);
    co_await request.send();
    if (request.isError()) {
        engine::Log::warning("apps: the list could not be fetched: " + request.error());
        co_return;
    }
    std::string error;
    std::optional<std::vector<App>> apps = parseList(request.text(), error);
    if (!apps) {
        engine::Log::warning("apps: the list from the server is refused: " + error);
        co_return;
    }
    AppData data;
    data.id = today.day();
    data.month = today.month();
    data.year = today.year();
    data.listApp = std::move(*apps);
    appdata_ = std::move(data);
    ShuffleListAPP();
    // Raised before saving, so showing the list doesn't depend on the cache being written. The
    // saved order doesn't matter, since a cached list is shuffled again when loaded.
    isListAppLoaded_ = true;
    appdata_->save(file);
}

// Parameters are taken by value because the routine outlives the call that started it; references
// could dangle after the first wait.
engine::Routine LoadListAds::loadIcon(engine::Ref<engine::GameObject> entry,
                                      engine::Ref<engine::ui::RawImage> image, std::string address,
                                      bool showName) {
    std::optional<std::string> url = iconAddress(address);
    if (!url) {
        engine::Log::warning("apps: an icon address is not on the list's host; the entry keeps its picture");
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::getTexture(*url);
    request.setMaxBytes(kMaxIconBytes).setMaxPixels(kMaxIconPixels).stayOnHost();
    co_await request.send();
    co_await engine::waitSeconds(engine::Random::value(0.0f, kMaxIconPause));
    if (request.isError()) {
        engine::Log::warning("apps: an icon could not be fetched: " + request.error());
        co_return;
    }
    // The entry or its image may have been destroyed during the download or the pause, so both are
    // checked before use, and the entry again after the name delay.
    if (!entry || !image) co_return;
    playEntryAnimation(entry.get());
    image->setTexture(request.texture());
    image->colour = engine::Color::white();
    if (!showName) co_return;
    co_await engine::waitSeconds(kNameDelay);
    if (!entry) co_return;
    for (int i = 0; i < entry->transform().childCount(); ++i) {
        engine::GameObject& child = entry->transform().child(i)->gameObject();
        if (child.name() != "Text") continue;
        child.setActive(true);
        playEntryAnimation(&child);
    }
}

}  // namespace game
