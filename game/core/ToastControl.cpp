/*
 * Runs one toast from show to removal. start() launches the run() coroutine, which plays the show
 * clip, fills in the labels, waits, then hides. run() and onClose() share isClosed: whichever sets
 * it first plays the hide clip and schedules the removal, so both happen once.
 */
#include "game/core/ToastControl.h"

#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Instantiate.h"
#include "game/core/PopupClips.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kHideSeconds = 1;  // the hide clip's length before the toast is removed
}

void ToastControl::play(const std::string& clip) {
    played_.push_back(clip);
    playPopupClip(gameObject(), clip);
}

void ToastControl::start() { startCoroutine(run()); }

engine::Routine ToastControl::run() {
    isClosed = false;
    play(anim_Show);
    // Looked up before the next line, where the local named tr hides the tr() text function.
    const std::string shown = textStr.empty() ? tr("toast.empty") : textStr;
    engine::Transform& tr = transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::Transform* bg = tr.child(i);
        if (bg->gameObject().name() != "BG") continue;
        for (int j = 0; j < bg->childCount(); ++j) {
            engine::GameObject& label = bg->child(j)->gameObject();
            if (label.name() != "Text") continue;
            for (auto& c : label.components())
                if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) t->setText(shown);
        }
    }
    co_await engine::waitSeconds(time);
    if (!isClosed) {
        isClosed = true;
        play(anim_Hide);
        // Removal is delayed by the clip's length; destroying at once would cut the hide clip off.
        engine::destroy(&gameObject(), kHideSeconds);
    }
}

void ToastControl::onClose() {
    if (isClosed) return;  // already hiding
    isClosed = true;
    play(anim_Hide);
    engine::destroy(&gameObject(), kHideSeconds);
}

}  // namespace game
