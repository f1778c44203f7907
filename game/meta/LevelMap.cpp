/*
 * Builds the level map afresh from LevelList and LevelProgress whenever the object is enabled, so
 * Show() gets current results just by activating it. rebuild() makes a row per family that has
 * levels and gives the buttons it fills a listener that leads to OpenLevel(). OpenLevel() checks
 * again whether the family is open, then hands the scene name to the loading scene through the
 * settings. Hide() leaves the object active for a short while so that its clip can play.
 */
#include "game/meta/LevelMap.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirm.h"
#include "game/core/LevelList.h"
#include "game/core/LevelProgress.h"
#include "game/core/PopupClips.h"
#include "game/core/StoreKeys.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kHideSeconds = 0.3f;
constexpr float kToastSeconds = 2;

// A template without the named child, or with no text on it, is accepted and simply shows nothing
// there.
void setChildText(engine::GameObject& go, const char* child, const std::string& text) {
    if (engine::Transform* t = go.transform().find(child))
        if (auto* label = t->gameObject().getComponent<engine::ui::Text>()) label->setText(text);
}

std::string familyName(const std::string& family) { return tr("levelmap.family." + family); }
}  // namespace

void LevelMap::Show() {
    gameObject().setActive(true);
    playPopupClip(gameObject(), "DialogShow");
}

void LevelMap::Hide() {
    playPopupClip(gameObject(), "DialogHide");
    // The wait runs on this object, so it is started only while the object is active; an inactive
    // map needs no hiding.
    if (gameObject().activeInHierarchy()) startCoroutine(hideLater());
}

engine::Routine LevelMap::hideLater() {
    co_await engine::waitSeconds(kHideSeconds);
    gameObject().setActive(false);
}

void LevelMap::onEnable() { rebuild(); }

void LevelMap::rebuild() {
    // All three references are needed. If one is unset, the method leaves before clearing, so
    // existing rows stay as they are.
    if (!families || !familyPrelab || !levelPrelab) return;
    engine::Transform& holder = *families;
    // Rows of an earlier showing go; hidden at once so the layout does not count them this frame.
    for (int i = holder.childCount() - 1; i >= 0; --i) {
        engine::GameObject& old = holder.child(i)->gameObject();
        old.setActive(false);
        // Going from the last child to the first keeps the remaining indexes valid even if a
        // destroyed row leaves the holder at once.
        engine::destroy(old);
    }
    // May be null when there is no level to play next; then no button gets nextColor and the log
    // line ends with "-".
    const LevelEntry* next = LevelProgress::nextToPlay();
    // What the map shows, one line ("levelmap: E: E1 best 3, E2 - | M (closed): M1 -; next E2").
    std::string shown;
    for (const std::string& family : LevelList::families()) {
        auto levels = LevelList::ofFamily(family);
        if (levels.empty()) continue;
        const bool open = LevelProgress::isFamilyOpen(family);
        shown += (shown.empty() ? "" : " | ") + family + (open ? ": " : " (closed): ");
        engine::GameObject& row = engine::instantiate(*familyPrelab, &holder);
        row.setName("Family" + family);
        setChildText(row, "Title", open ? familyName(family) : tr("levelmap.closed", familyName(family)));
        engine::Transform* buttons = row.transform().find("Levels");
        for (const LevelEntry* level : levels) {
            engine::GameObject& b = engine::instantiate(*levelPrelab, buttons ? buttons : &row.transform());
            b.setName(level->scene);
            // A negative count means never played. A best of 0 is a real result and is shown as
            // such.
            const int best = LevelProgress::best(level->scene);
            shown += (level == levels.front() ? "" : ", ") + level->label() +
                     (best >= 0 ? " best " + std::to_string(best) : " -");
            setChildText(b, "Label", level->label());
            setChildText(b, "Best", best >= 0 ? std::to_string(best) : "");
            // The first match wins: a closed family greys all its levels, and the next level to
            // play keeps its highlight even if it has a best count. The test against next compares
            // addresses, so both lists must hand out the same LevelEntry objects.
            engine::Color c = !open           ? closedColor
                              : level == next ? nextColor
                              : best >= 0     ? playedColor
                                              : openColor;
            if (auto* img = b.getComponent<engine::ui::Image>()) img->setColor(c);
            if (auto* button = b.getComponent<engine::ui::Button>()) {
                // The listener holds a checked reference and its own copy of the scene name, so a
                // tap does not depend on the map still existing or on the loop's variables.
                // Buttons of closed families get it too, because OpenLevel() answers those taps
                // with a hint.
                engine::Ref<LevelMap> self = this;
                std::string scene = level->scene;
                button->addListener([self, scene] {
                    if (self) self->OpenLevel(scene);
                });
            }
        }
    }
    engine::Log::info("levelmap: " + shown + "; next " + (next ? next->label() : std::string("-")));
}

void LevelMap::OpenLevel(const std::string& scene) {
    const LevelEntry* level = LevelList::find(scene);
    if (!level) return;
    if (!LevelProgress::isFamilyOpen(level->family)) {
        // The family before it in the list is the one to finish.
        std::string before;
        for (const auto& f : LevelList::families()) {
            if (f == level->family) break;
            // Families without levels have no row on the map and are passed over. With E, an empty
            // M and then H, tapping a closed H level names E.
            if (!LevelList::ofFamily(f).empty()) before = f;
        }
        Toast::show(tr("levelmap.finish_first", familyName(before)), kToastSeconds);
        return;
    }
    // Must be stored before the load: loadScene() is given only the loading scene's name, so the
    // level to play travels in this setting.
    engine::Settings::setString(StoreKeys::SCENE_NEXT, scene);
    engine::SceneManager::loadScene("LoadingScene");
}

}  // namespace game
