#pragma once
// The promoted-apps list loader on the hub's object: on its first frame it takes the list from the daily
// cache in the data folder, or fetches it from the list server ("promotedApps.host" + "/base/game1.txt"),
// drops the game's own package, shuffles it and caches it. Each scene loads it once.
//
// Everything that comes from outside is checked: a list that is not the expected JSON is refused as a
// whole (logged), at most AppData::kMaxApps apps are kept, an unreadable cache is set aside and the list
// fetched again, and icons are fetched only from the list's own host.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/RawImage.h"
#include "game/services/AppData.h"

namespace game {

class LoadListAds : public engine::Behaviour {
public:
    static inline const char* const kListPath = "/base/game1.txt";
    static inline const char* const kDataFile = "/store3.dat";
    static constexpr size_t kMaxListBytes = 256u << 10;

    // The held list is complete for today.
    bool isListLoaded() const { return isListAppLoaded_; }
    // The held list, or null when none is held (a stale cache after a failed fetch is held, not loaded).
    AppData* Appdata() { return appdata_ ? &*appdata_ : nullptr; }
    void setAppdata(std::optional<AppData> data) { appdata_ = std::move(data); }
    // Shuffles the held list in place (every order equally likely).
    void ShuffleListAPP();

    // Where the list is fetched: the configured host and the list's path.
    static std::string hostName();
    // The cache: the data folder and "/store3.dat".
    static std::filesystem::path datafile();
    // The apps of a list body, the game's own package dropped; nullopt with `error` when the body is not
    // the list (no "appsads" array, an "id" or "priority" that is not a whole number).
    static std::optional<std::vector<App>> parseList(const std::string& body, std::string& error);
    // The address to fetch an icon from: an absolute address on the list's host, or a path on it. nullopt
    // for anything else (another host, another scheme, a user name in the address).
    static std::optional<std::string> iconAddress(const std::string& icon);
    // The list loader of the scene's hub, or null.
    static LoadListAds* ofHub();

    // Icon routine of an entry: fetch the picture, wait a random 0..0.5 s, then play the entry's animation
    // and show the picture in `image` (white). A failure is logged and the template picture stays. With
    // `showName`, 1 s later every direct child "Text" of the entry is shown and its animation played.
    static engine::Routine loadIcon(engine::Ref<engine::GameObject> entry,
                                    engine::Ref<engine::ui::RawImage> image, std::string address,
                                    bool showName);

    void start() override;
    static void describe(engine::TypeInfo<LoadListAds>&) {}

private:
    engine::Routine loadList();
    bool isListAppLoaded_ = false;
    std::optional<AppData> appdata_;
};

// Plays the animation on an object (its Animation's default clip); nothing when it has none.
void playEntryAnimation(engine::GameObject* go);

}  // namespace game
