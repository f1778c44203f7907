/*
 * Turns the name of a clicked button's object into an action. Clicked tests the name against a
 * fixed chain and runs at most one branch; the two menu buttons go on to loadLevelMenu. Several
 * branches only set shared state, such as the run state, the dialog flag or a setting, and leave
 * the visible effect to whatever reads it. Renaming a button object in a scene therefore changes
 * or removes what it does here.
 */
#include "game/core/ButtonClick.h"
#include "game/core/RunState.h"

#include "engine/core/Log.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "game/core/ComingSoon.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/StoreKeys.h"
#include "game/core/Texts.h"

namespace game {

namespace {
void showMoreAppsSoon() { ComingSoon::show("more_games"); }

// The first text on the object or below it (depth first, hidden ones too), or null.
engine::TextHolder* firstText(engine::GameObject& go) {
    return go.getComponentInChildren<engine::TextHolder>(true);
}
}  // namespace

// Can be pointed elsewhere at run time; setting it to null makes "buttonMore" do nothing.
void (*ButtonClick::openMoreApps)() = &showMoreAppsSoon;

void ButtonClick::Clicked(engine::GameObject* g) {
    if (!g) return;
    const std::string& name = g->name();
    if (name == "btnRetry") {
        engine::Time::setTimeScale(1);
        CommonLib_ToastandDialog::isShowingDialogConfirm = false;
        // The name is taken before the load starts, while the scene to retry is still the active
        // one.
        engine::Settings::setString(StoreKeys::SCENE_NEXT, engine::SceneManager::activeScene().name());
        engine::SceneManager::loadScene("LoadingScene");
    } else if (name == "btnBackMenu" || name == "buttonReturn") {
        loadLevelMenu("mainMenu", firstText(*g));
    } else if (name == "btnPause") {
        if (runState().isWin) return;  // no run in progress
        CommonLib_ToastandDialog::isShowingDialogConfirm = true;
        runState().isPaused = true;
    } else if (name == "btnCancel") {
        runState().isPaused = false;
    } else if (name == "btnTrans") {
        float level = engine::Settings::getFloat(StoreKeys::BUTTON_TRAN, 0.0f);
        // A fresh store reads 0 and goes to 0.2; further clicks then alternate between 0.5 and
        // 0.2. A stored 1 goes to 0.5.
        engine::Settings::setFloat(StoreKeys::BUTTON_TRAN, level == 1.0f || level == 0.2f ? 0.5f : 0.2f);
    } else if (name == "buttonMore") {
        if (openMoreApps) openMoreApps();
    }
    // "btnBuiltTeam", "btnMenu", "btnResume", "btnSkip" and any other name: the buttons' other bindings act.
}

void ButtonClick::loadLevelMenu(const std::string& sceneName, engine::TextHolder* txt) {
    // A button without a text still loads its scene, just without the label change.
    if (txt) txt->setText(tr("loading"));
    engine::SceneManager::loadSceneAsync(sceneName);
}

}  // namespace game
