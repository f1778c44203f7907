/*
 * Opens and closes the shop popup, with hiding_ holding the pending close so that reopening can
 * cancel it.
 */
#include "game/actors/DialogUpgrade.h"
#include "game/core/RunState.h"

#include "engine/object/Instantiate.h"
#include "game/core/PopupClips.h"
#include "game/core/Texts.h"
#include "game/core/TutorialManager.h"

namespace game {

void DialogUpgrade::Show() {
    // Without this stop, a close begun less than 0.3 s earlier would switch the reopened dialog
    // off.
    if (hiding_) stopCoroutine(hiding_), hiding_ = 0;
    gameObject().setActive(true);
    playPopupClip(gameObject(), "DialogShow");
    if (runState().Level_Type == "Start" && runState().Level_Number == 5 && TutorialPanelPrelad && btnSlot3) {
        engine::GameObject& hint =
            engine::instantiate(*TutorialPanelPrelad, btnSlot3->position(), engine::Vec3{}, &transform());
        if (auto* tutorial = hint.getComponent<TutorialManager>()) tutorial->SetText(tr("shop.tutorial"));
    }
}

void DialogUpgrade::Hide() {
    if (!gameObject().activeInHierarchy()) return;
    playPopupClip(gameObject(), "DialogHide");
    // A second Hide during the wait replays the clip but keeps the first timer.
    if (!hiding_) hiding_ = startCoroutine(hideLater());
}

engine::Routine DialogUpgrade::hideLater() {
    co_await engine::waitSeconds(kHideSeconds);
    hiding_ = 0;
    gameObject().setActive(false);
}

}  // namespace game
