#pragma once
// The promoted-apps list as the game holds and caches it: the apps in display order and the day it was
// fetched. The cache is a small framed binary record ("APPS"): the day of the month, the full fetch date,
// then each app's id, name, package, icon address and priority.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One promoted app, as the list gives it.
struct App {
    int32_t id = 0;
    std::string name;
    std::string package;   // store package name
    std::string icon;      // address of the icon picture
    int32_t priority = 0;  // kept with the app; nothing orders by it
    App() = default;
    App(int32_t id_, std::string name_, std::string package_, std::string icon_, int32_t priority_)
        : id(id_),
          name(std::move(name_)),
          package(std::move(package_)),
          icon(std::move(icon_)),
          priority(priority_) {}
    bool operator==(const App&) const = default;
};

struct AppData {
    int32_t id = 0;  // the device calendar's day of the month (1..31) on which the list was fetched
    // The whole fetch date (year, month, day): a list from the same day of another month is not today's.
    int32_t year = 0, month = 0;
    std::vector<App> listApp;

    // The most apps a list or cache may hold; the rest of a longer list is dropped.
    static constexpr size_t kMaxApps = 100;
    // Longest text kept from a list or read from a cache.
    static constexpr size_t kMaxText = 2048;

    // Written atomically; false (logged) on failure.
    bool save(const std::filesystem::path& file) const;
    // nullopt when the file is missing (quietly) or is not a list this game wrote (logged).
    static std::optional<AppData> load(const std::filesystem::path& file);
};

}  // namespace game
