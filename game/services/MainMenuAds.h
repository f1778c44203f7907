#pragma once
// The bonus wall of the main menu: once the promoted-apps list has loaded, its entries show promoted apps
// (icon, name, a tap to the store page). Now and then one entry shows a bonus instead (a picture and
// "X25 Coins"); a tap on it plays the touch effect, shows the bonus in a toast and marks it taken. Nothing
// is credited. On the first start after installing, every entry is a bonus ("friststartads").
// Until a list has loaded the entries and `showWithList` (the "More games" button) stay hidden: without a
// promoted-apps host, as on a desktop build, the menu shows no empty tiles and no empty list.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/time/Routine.h"
#include "engine/ui/RawImage.h"
#include "game/services/AppData.h"

namespace engine {
class Animation;
}

namespace game {

class LoadListAds;

// A bonus the wall can show: the number is drawn from MinBonus up to MaxBonus - 1.
struct Bonus {
    std::string name;
    engine::Ref<engine::Texture> img;
    int32_t MinBonus = 0;
    int32_t MaxBonus = 0;
    static void describe(engine::StructInfo<Bonus>& s) {
        s.field("name", &Bonus::name).field("img", &Bonus::img).field("MinBonus", &Bonus::MinBonus);
        s.field("MaxBonus", &Bonus::MaxBonus);
    }
};

class MainMenuAds : public engine::Behaviour {
public:
    static constexpr int TYPE_BONUS = 1;
    static constexpr int TYPE_ADS = 2;

    std::vector<engine::Ref<engine::GameObject>> listApp;  // the entries, in order
    std::vector<Bonus> listBous;
    engine::Ref<engine::Texture> taked;                         // a bonus entry's picture once tapped
    bool isShowAppName = true;                                  // show an app's name 1 s after its icon
    std::vector<engine::Ref<engine::GameObject>> showWithList;  // hidden until the list has loaded

    // Fills the entries from the loader's list (the wall calls it once the list is loaded).
    void LoadAppsToUI();
    // The tap handler of a filled entry.
    void onItemClick(engine::GameObject* item, const std::string& package, engine::Animation* anim, int type,
                     const std::string& bonusName, int bonusNumber);
    bool isLoaded() const { return loaded_; }
    bool isFullBonus() const { return isFullBonus_; }

    void start() override;
    void update() override;
    void onEnable() override;
    static void describe(engine::TypeInfo<MainMenuAds>& t);

private:
    // Shows or hides the entries and `showWithList`.
    void showListed(bool shown);
    std::vector<engine::Ref<engine::GameObject>> placed_;  // hidden until the list loads, shown as placed
    void fillBonus(engine::GameObject& entry);
    void fillApp(engine::GameObject& entry, const App& app);
    void attach(engine::GameObject& entry, std::string package, engine::Animation* anim, int type,
                std::string name, int number);
    engine::Routine bonusPicture(engine::Ref<engine::GameObject> entry,
                                 engine::Ref<engine::ui::RawImage> image,
                                 engine::Ref<engine::Texture> picture);
    engine::Routine openStoreSoon(std::string package);
    engine::Routine takeBonus(engine::Ref<engine::GameObject> entry, std::string name, int number);
    bool loaded_ = false;
    bool isFullBonus_ = false;
    bool enabledBefore_ = false;
    engine::Ref<LoadListAds> AppCenter;
    int time_ = 0;  // scene second of the next fill attempt
};

}  // namespace game
