/*
 * Fills a popup once, in start, from the list that the hub's LoadListAds already holds; only the
 * icons are fetched for it. Each app becomes a copy of the entry template whose children are found
 * by name: "Image" gets the icon and brings the tap listener, "Text" gets the app's name. A tap
 * goes through onItemClick to a delayed store link. hide plays the closing clip and destroys the
 * dialog, with hiding_ blocking a second close.
 */
#include "game/services/DialogApps.h"

#include "engine/anim/Animation.h"
#include "engine/object/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirm.h"
#include "game/core/PopupClips.h"
#include "game/core/Sevice.h"
#include "game/core/TextRef.h"
#include "game/services/LoadListAds.h"

namespace game {

namespace {
constexpr float kStoreDelay = 0.5f;
constexpr float kCloseDelay = 0.5f;
}  // namespace

void DialogApps::describe(engine::TypeInfo<DialogApps>& t) {
    t.field("ItemPrelad", &DialogApps::ItemPrelad)
        .field("rowPrelab", &DialogApps::rowPrelab)
        .field("grid", &DialogApps::grid)
        .field("emptyNote", &DialogApps::emptyNote)
        .field("anim_Show", &DialogApps::anim_Show)
        .field("anim_Hide", &DialogApps::anim_Hide);
    t.method("hide", &DialogApps::hide);
}

engine::GameObject* DialogApps::show() { return DialogConfirm::create(kTemplate); }

void DialogApps::start() {
    LoadListAds* loader = LoadListAds::ofHub();
    // Whatever list is held, even a stale one after a failed fetch; without one the template shows as is.
    AppData* data = loader ? loader->Appdata() : nullptr;
    if (!data) return;
    playPopupClip(gameObject(), anim_Show);
    // The show clip has already been started, so a template with one of these unset still opens,
    // only without entries and with its note left as it was.
    if (!ItemPrelad || !rowPrelab || !grid) return;
    if (emptyNote && !data->listApp.empty()) emptyNote->setActive(false);
    engine::Ref<DialogApps> self(this);
    engine::GameObject* row = nullptr;
    for (size_t k = 0; k < data->listApp.size(); ++k) {
        const App& app = data->listApp[k];
        // row is set at k = 0, before its first use. Twelve apps make rows at k = 0, 5 and 10, the
        // last with two entries.
        if (k % kPerRow == 0) row = &engine::instantiate(*rowPrelab, &grid->transform());
        engine::GameObject& entry = engine::instantiate(*ItemPrelad, &row->transform());
        for (int i = 0; i < entry.transform().childCount(); ++i) {
            engine::GameObject& child = entry.transform().child(i)->gameObject();
            if (child.name() == "Image") {
                engine::Ref<engine::ui::RawImage> image(child.getComponent<engine::ui::RawImage>());
                startCoroutine(
                    LoadListAds::loadIcon(engine::Ref<engine::GameObject>(&entry), image, app.icon, false));
                if (auto* button = entry.getComponent<engine::ui::Button>()) {
                    engine::Ref<engine::Animation> anim(child.getComponent<engine::Animation>());
                    std::string package = app.package;
                    // The listener outlives app, a reference into the loader's list, so it keeps
                    // its own copy of the package. self is tested at the tap, and onItemClick
                    // accepts a null anim.
                    button->addListener([self, package, anim] {
                        if (self) self->onItemClick(package, anim.get());
                    });
                }
            } else if (child.name() == "Text") {
                if (auto* text = child.getComponent<engine::ui::Text>()) text->setText(app.name);
            }
        }
    }
}

void DialogApps::onItemClick(const std::string& package, engine::Animation* anim) {
    if (anim) anim->play();
    startCoroutine(openStoreSoon(package));
}

// The package is taken by value because the routine resumes when its caller's string may be gone.
engine::Routine DialogApps::openStoreSoon(std::string package) {
    co_await engine::waitSeconds(kStoreDelay);
    Sevice::OpenLink(Sevice::GetAppLink(package, true));
}

void DialogApps::hide() {
    if (hiding_) return;
    hiding_ = true;
    playPopupClip(gameObject(), anim_Hide);
    engine::destroy(&gameObject(), kCloseDelay);
}

}  // namespace game
