#include "game/services/MainMenuAds.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirm.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/core/Texts.h"
#include "game/core/TouchEffects.h"
#include "game/core/WorldPoint.h"
#include "game/services/LoadListAds.h"
#include "game/services/appaditem.h"

namespace game {

namespace {
constexpr float kStoreDelay = 0.5f;    // the tap's animation plays before the store opens
constexpr float kPictureDelay = 0.5f;  // a bonus picture comes in after the wall has settled
constexpr float kCaptionDelay = 1.0f;  // then its caption
constexpr float kTakeDelay = 0.5f;     // the touch effect plays before the toast
constexpr float kToastSeconds = 2.0f;

// The direct children of an entry called `name` (an entry has one "Image" and one "Text").
template <class Fn>
void forChildren(engine::GameObject& entry, const char* name, Fn&& fn) {
    for (int i = 0; i < entry.transform().childCount(); ++i) {
        engine::GameObject& child = entry.transform().child(i)->gameObject();
        if (child.name() == name) fn(child);
    }
}

engine::GameObject* imageOf(engine::GameObject& entry) {
    engine::GameObject* found = nullptr;
    forChildren(entry, "Image", [&](engine::GameObject& c) {
        if (!found) found = &c;
    });
    return found;
}

void showTexture(engine::ui::RawImage* image, engine::Texture* picture) {
    if (!image) return;
    image->setTexture(picture);
    image->colour = engine::Color::white();
}
}  // namespace

void MainMenuAds::describe(engine::TypeInfo<MainMenuAds>& t) {
    t.field("listApp", &MainMenuAds::listApp)
        .field("listBous", &MainMenuAds::listBous)
        .field("taked", &MainMenuAds::taked)
        .field("isShowAppName", &MainMenuAds::isShowAppName)
        .field("showWithList", &MainMenuAds::showWithList);
    t.method("LoadAppsToUI", &MainMenuAds::LoadAppsToUI);
}

void MainMenuAds::start() {
    // The first start after installing offers every entry as a bonus, once in the life of the install.
    if (!listBous.empty() && engine::Settings::getInt(StoreKeys::FRIST_START_ADS, 0) == 0) {
        engine::Settings::setInt(StoreKeys::FRIST_START_ADS, 1);
        isFullBonus_ = true;
    }
    AppCenter = engine::Ref<LoadListAds>(LoadListAds::ofHub());
    if (!loaded_) showListed(false);
}

void MainMenuAds::showListed(bool shown) {
    if (!shown) {
        placed_.clear();
        for (auto* list : {&listApp, &showWithList})
            for (const engine::Ref<engine::GameObject>& go : *list)
                if (go && go->activeSelf()) {
                    placed_.push_back(go);
                    go->setActive(false);
                }
        return;
    }
    // Back as they were placed: an entry the designer left hidden stays hidden.
    for (const engine::Ref<engine::GameObject>& go : placed_)
        if (go) go->setActive(true);
    placed_.clear();
}

void MainMenuAds::update() {
    if (loaded_) return;
    const double now = engine::Time::timeSinceLevelLoad();
    if (now < time_) return;
    time_ = int(std::floor(now)) + 1;
    if (AppCenter && AppCenter->isListLoaded()) LoadAppsToUI();
}

void MainMenuAds::onEnable() {
    // The first enabling comes before start: the loader is not known yet and nothing is filled.
    if (!enabledBefore_) {
        enabledBefore_ = true;
        return;
    }
    if (!AppCenter || !AppCenter->isListLoaded()) return;
    // Coming back into view: the app entries replay their icons (a bonus entry holds no app).
    for (const engine::Ref<engine::GameObject>& ref : listApp) {
        if (!ref) continue;
        engine::GameObject& entry = *ref;
        appaditem* item = entry.getComponent<appaditem>();
        if (!item || item->animDone || !item->getApp()) continue;
        const App app = *item->getApp();
        playEntryAnimation(&entry);
        forChildren(entry, "Image", [&](engine::GameObject& child) {
            child.setActive(true);
            engine::Ref<engine::ui::RawImage> image(child.getComponent<engine::ui::RawImage>());
            startCoroutine(LoadListAds::loadIcon(engine::Ref<engine::GameObject>(&entry), image, app.icon,
                                                 isShowAppName));
        });
        forChildren(entry, "Text", [](engine::GameObject& child) { child.setActive(false); });
    }
}

void MainMenuAds::LoadAppsToUI() {
    AppData* data = AppCenter ? AppCenter->Appdata() : nullptr;
    if (!data || data->listApp.empty()) return;  // tried again a second later
    loaded_ = true;
    showListed(true);

    const int entries = int(listApp.size());
    // Outside the first start one place may hold a bonus, and only while every coin so far came up 1:
    // a bonus at place P has odds of 1 in 2^(P+1), so bonuses are rare and sit near the front.
    int bonusAt = listBous.empty() || entries == 0 ? -1 : engine::Random::range(0, entries - 1);
    for (int i = 0; i < entries; ++i) {
        bool bonus = isFullBonus_;
        if (!bonus) {
            if (engine::Random::range(0, 1) == 0) bonusAt = -1;
            bonus = i == bonusAt;
        }
        engine::GameObject* entry = listApp[size_t(i)].get();
        if (bonus) {
            if (entry) fillBonus(*entry);
            continue;
        }
        // The app at the entry's own place: the one under a bonus entry is not shown.
        if (size_t(i) >= data->listApp.size()) break;
        if (entry) fillApp(*entry, data->listApp[size_t(i)]);
    }
}

void MainMenuAds::fillBonus(engine::GameObject& entry) {
    const Bonus& b = listBous[size_t(engine::Random::range(0, int(listBous.size()) - 1))];
    // MaxBonus itself is never shown; a bonus with no room above MinBonus shows MinBonus.
    const int number =
        b.MaxBonus > b.MinBonus ? engine::Random::range(b.MinBonus, b.MaxBonus - 1) : b.MinBonus;
    engine::Ref<engine::GameObject> self(&entry);
    forChildren(entry, "Image", [&](engine::GameObject& child) {
        child.setActive(true);
        startCoroutine(bonusPicture(
            self, engine::Ref<engine::ui::RawImage>(child.getComponent<engine::ui::RawImage>()), b.img));
        attach(entry, "", child.getComponent<engine::Animation>(), TYPE_BONUS, b.name, number);
    });
    forChildren(entry, "Text", [&](engine::GameObject& child) {
        child.setActive(false);
        if (auto* text = child.getComponent<engine::ui::Text>())
            text->setText("X" + std::to_string(number) + " " + trIfId(b.name));
    });
}

void MainMenuAds::fillApp(engine::GameObject& entry, const App& app) {
    entry.setActive(true);
    if (auto* item = entry.getComponent<appaditem>()) item->setApp(app);
    engine::Ref<engine::GameObject> self(&entry);
    forChildren(entry, "Image", [&](engine::GameObject& child) {
        child.setActive(true);
        engine::Ref<engine::ui::RawImage> image(child.getComponent<engine::ui::RawImage>());
        startCoroutine(LoadListAds::loadIcon(self, image, app.icon, isShowAppName));
        attach(entry, app.package, child.getComponent<engine::Animation>(), TYPE_ADS, "", 0);
    });
    forChildren(entry, "Text", [&](engine::GameObject& child) {
        child.setActive(false);
        if (auto* text = child.getComponent<engine::ui::Text>()) text->setText(app.name);
    });
}

void MainMenuAds::attach(engine::GameObject& entry, std::string package, engine::Animation* anim, int type,
                         std::string name, int number) {
    auto* button = entry.getComponent<engine::ui::Button>();
    if (!button) return;
    button->removeAllListeners();
    engine::Ref<MainMenuAds> wall(this);
    engine::Ref<engine::GameObject> item(&entry);
    engine::Ref<engine::Animation> clip(anim);
    button->addListener([wall, item, package, clip, type, name, number] {
        if (wall && item) wall->onItemClick(item.get(), package, clip.get(), type, name, number);
    });
}

void MainMenuAds::onItemClick(engine::GameObject* item, const std::string& package, engine::Animation* anim,
                              int type, const std::string& bonusName, int bonusNumber) {
    if (anim) anim->play();
    if (type == TYPE_ADS) {
        startCoroutine(openStoreSoon(package));
        return;
    }
    if (type != TYPE_BONUS || !item) return;
    if (auto* effects = engine::GameObject::findObjectOfType<TouchEffects>())
        effects->TouchMagic(worldPointOf(*item));
    // A bonus is taken once: its entry answers no more taps until the scene loads again.
    if (auto* button = item->getComponent<engine::ui::Button>()) button->removeAllListeners();
    startCoroutine(takeBonus(engine::Ref<engine::GameObject>(item), bonusName, bonusNumber));
}

engine::Routine MainMenuAds::bonusPicture(engine::Ref<engine::GameObject> entry,
                                          engine::Ref<engine::ui::RawImage> image,
                                          engine::Ref<engine::Texture> picture) {
    co_await engine::waitSeconds(kPictureDelay);
    if (!entry) co_return;
    playEntryAnimation(entry.get());
    showTexture(image.get(), picture.get());
    co_await engine::waitSeconds(kCaptionDelay);
    if (!entry) co_return;
    forChildren(*entry, "Text", [](engine::GameObject& child) { child.setActive(true); });
}

engine::Routine MainMenuAds::openStoreSoon(std::string package) {
    co_await engine::waitSeconds(kStoreDelay);
    Sevice::OpenLink(Sevice::GetAppLink(package, true));
}

engine::Routine MainMenuAds::takeBonus(engine::Ref<engine::GameObject> entry, std::string name, int number) {
    co_await engine::waitSeconds(kTakeDelay);
    // Only shown: the bonus credits nothing.
    Toast::show(trIfId(name) + " - " + std::to_string(number), kToastSeconds);
    if (!entry) co_return;
    if (engine::GameObject* image = imageOf(*entry))
        showTexture(image->getComponent<engine::ui::RawImage>(), taked.get());
}

}  // namespace game
