/*
 * Polls for the back key each frame and opens a confirm dialog whose listener quits the app on OK.
 */
#include "game/core/ExitApp.h"

#include <memory>

#include "engine/platform/App.h"
#include "game/core/BackClose.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/DialogConfirm.h"
#include "game/core/Sevice.h"
#include "game/core/Texts.h"

namespace game {

namespace {
class QuitOnOk : public DialogConfirmListener {
public:
    void onOk() override { engine::App::quit(); }
    void OnNo() override {}
};
}  // namespace

void ExitApp::update() {
    if (!BackClose::sceneBack()) return;
    // Also keeps a second press from stacking another prompt, since a DialogConfirmControl raises
    // this flag when it starts.
    if (Sevice::isDialogRateShow || CommonLib_ToastandDialog::isShowingDialogConfirm) return;
    DialogConfirm::show(tr("exit.title"), tr("exit.text"), false, std::make_shared<QuitOnOk>());
}

}  // namespace game
