// Scene flow on the real content: the first scene's comic and loading panel, the loading scene's hand-over
// and its once-per-launch showpiece break, the back key, the exit prompt and the shared button table.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/ButtonClick.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/ForceNext.h"
#include "game/core/KeyBack.h"
#include "game/core/RunState.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/world/GlassItem.h"

using engine::GameObject;
using engine::SceneManager;
using engine::Settings;
using game::StoreKeys;

namespace {

// Asks the scene manager afresh on each call, so a check made after more frames sees the scene
// that is active then and not the one the test loaded.
std::string activeScene() { return SceneManager::activeScene().name(); }

// The first scene decides by "ComicScreen": the comic for 10 s on a fresh install, the loading panel for
// 1 s on every later launch; either way the main menu follows and the comic counts as seen.
TEST(FirstScene, ComicOnTheFirstLaunchLoadingPanelLater) {
    // `comicSeen` is used only as a flag, `panel` is the name of the instantiated copy expected
    // under "UICanvas", and `seconds` is the time the panel should hold the first scene.
    struct Case {
        int comicSeen;
        const char* panel;
        double seconds;
    };
    for (const Case& c : {Case{0, "Comic(Clone)", 10}, Case{1, "LoadingPanel(Clone)", 1}}) {
        SCOPED_TRACE(c.panel);
        gametest::GameHarness h;
        // Written before the scene loads, because the first scene picks its panel from this key.
        // The comic case leaves the key untouched instead of storing 0, as on a fresh install.
        if (c.comicSeen) Settings::setInt(StoreKeys::COMIC_SCREEN, 1);
        ASSERT_TRUE(h.loadScene(SceneManager::buildList().at(0)));
        h.runFrames(1);
        EXPECT_TRUE(GameObject::find(std::string("UICanvas/") + c.panel));
        // The two waits bracket the hand-over. The comic must still be up after about 9.9 s and
        // gone by 10.1 s; the loading panel must still be up after about 0.9 s and gone by 1.1 s.
        h.runFor(c.seconds - 0.1);
        EXPECT_EQ(activeScene(), "Intro");
        h.runFor(0.2);
        EXPECT_EQ(activeScene(), "MainMenu");
        // The default of 0 makes a key that was never written fail here. This check tells most in
        // the comic case, since the other case stored the 1 itself.
        EXPECT_EQ(Settings::getInt(StoreKeys::COMIC_SCREEN, 0), 1);
    }
}

class LoadingSceneTest : public ::testing::Test {
protected:
    // One harness serves the whole test body, so two calls of visit() count as two loading screens
    // of the same launch.
    gametest::GameHarness h;
    // Opens the loading scene, notes after 0.5 s whether its showpiece block broke, and runs it until it
    // has handed over (or 3 s).
    void visit(const std::string& sceneNext) {
        // The destination goes through the settings, not through a parameter, so it has to be
        // stored before the loading scene opens.
        Settings::setString(StoreKeys::SCENE_NEXT, sceneNext);
        // A failing ASSERT leaves only visit(), not the test that called it; the checks after the
        // call still run.
        ASSERT_TRUE(h.loadScene("LoadingScene"));
        h.runFor(0.5);
        GameObject* block = GameObject::find("Showpiece");
        auto* glass = block ? block->getComponent<game::GlassItem>() : nullptr;
        // A missing block, or one without its glass component, counts as broken, since a shattered
        // block may already be gone after 0.5 s. The EXPECT_FALSE on the second visit is therefore
        // the check that needs the block to be present and whole.
        showpieceBroke = !glass || glass->isCrash();
        // Stops as soon as another scene is active. The result is not looked at: a hand-over that
        // takes longer than 3 s shows up in the caller's check of the active scene.
        h.runUntil([] { return activeScene() != "LoadingScene"; }, 3);
    }
    // Holds the outcome of the latest visit only; the next visit overwrites it.
    bool showpieceBroke = false;
};

TEST_F(LoadingSceneTest, TheShowpieceBreaksOnTheFirstVisitOfALaunchOnly) {
    visit("MainMenu");
    EXPECT_TRUE(showpieceBroke);
    // The flag is a static member and not part of a scene, so it can carry "already broken" from
    // the first loading screen to the second.
    EXPECT_TRUE(game::Const::Loading_Crash);
    visit("MainMenu");
    EXPECT_FALSE(showpieceBroke) << "the second loading screen of the launch keeps its block";
}

TEST_F(LoadingSceneTest, OpensTheHandedOverSceneAndKeepsTheHandOver) {
    visit("E1");
    EXPECT_EQ(activeScene(), "E1");
    EXPECT_EQ(Settings::getString(StoreKeys::SCENE_NEXT, ""), "E1")
        << "not cleared: a later visit opens E1 again";
    // The default "unset" tells a stored empty string from a key that was never written: only a
    // real write of "" passes.
    EXPECT_EQ(Settings::getString(StoreKeys::BACK_LEVEL, "unset"), "");
}

TEST_F(LoadingSceneTest, ASceneThatDoesNotExistOpensTheMainMenuAndSaysWhich) {
    // Emptied first, so the error found below must come from this visit and not from earlier
    // loading.
    engine::Log::clear();
    visit("E99");
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_TRUE(engine::Log::contains("\"sceneNext\" names \"E99\"", engine::LogLevel::Error));
}

TEST(SceneNames, TheLowerCaseMenuNameOpensTheMainMenu) {
    gametest::GameHarness h;
    // The load itself has to succeed with the other spelling, and the active scene then reports
    // its proper name, which the other tests compare against.
    ASSERT_TRUE(h.loadScene("mainMenu"));
    EXPECT_EQ(activeScene(), "MainMenu");
}

// A level-like scene with a bus, the button table, a back key to "MainMenu" with a mode panel, and the
// run controller (so the run state is the real one).
class ButtonsTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    // These three pointers are filled by SetUp() and point into the scene it builds. They are of
    // no use once another scene has replaced it, so a test that changes scene must not go on
    // clicking through them.
    game::ButtonClick* click = nullptr;
    game::KeyBack* back = nullptr;
    GameObject* modePanel = nullptr;

    void SetUp() override {
        // The name matters beyond loading: the retry test expects "E5" as the scene handed over,
        // and the back key cases expect to remain on it.
        h.loadScene("E5", [this](engine::Scene&) {
            GameObject& gm = GameObject::create("GameManager");
            click = &gm.addComponent<game::ButtonClick>();
            back = &gm.addComponent<game::KeyBack>();
            back->ToScene = "MainMenu";
            modePanel = &GameObject::create("ModePanel");
            back->ModePanel = modePanel;
            modePanel->setActive(false);
        });
        // Lets the new components live through one frame before the test body clicks anything.
        h.runFrames(1);
    }
    // The button is a bare object with no Button component: the table chooses its action by the
    // object's name, so the name is the whole input.
    void clickNamed(const std::string& name) {
        GameObject& button = GameObject::create(name);
        click->Clicked(&button);
    }
};

TEST_F(ButtonsTest, TransparencyGoesPointTwoPointFivePointTwoFromAFreshInstall) {
    std::vector<float> stored;
    for (int i = 0; i < 3; ++i) {
        clickNamed("btnTrans");
        // The default of -1 is no valid step, so a press that stores nothing shows up in the list.
        // The third press must return to the first value, which shows that two values alternate:
        // 0.2, 0.5, 0.2.
        stored.push_back(Settings::getFloat(StoreKeys::BUTTON_TRAN, -1));
    }
    EXPECT_EQ(stored, (std::vector<float>{0.2f, 0.5f, 0.2f}));
}

TEST_F(ButtonsTest, PauseActsOnlyDuringARun) {
    game::runState().isWin = true;  // the run has ended
    clickNamed("btnPause");
    EXPECT_FALSE(game::CommonLib_ToastandDialog::isShowingDialogConfirm);
    EXPECT_FALSE(game::runState().isPaused);
    game::runState().isWin = false;
    clickNamed("btnPause");
    EXPECT_TRUE(game::CommonLib_ToastandDialog::isShowingDialogConfirm);
    EXPECT_TRUE(game::runState().isPaused);
    // Cancel is clicked through the same table, so pausing and resuming are checked as a pair on
    // the same run state.
    clickNamed("btnCancel");
    EXPECT_FALSE(game::runState().isPaused);
}

TEST_F(ButtonsTest, RetryHandsThisSceneToTheLoadingScene) {
    // Slow motion and an open dialog are set up as leftovers of the run. Both must be undone by
    // the click, as neither belongs to the scene that is about to go.
    engine::Time::setTimeScale(0.1f);
    game::CommonLib_ToastandDialog::isShowingDialogConfirm = true;
    clickNamed("btnRetry");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(game::CommonLib_ToastandDialog::isShowingDialogConfirm);
    // Read before a frame has run: the click itself stores the hand-over, so the loading scene
    // finds it when it opens.
    EXPECT_EQ(Settings::getString(StoreKeys::SCENE_NEXT, ""), "E5");
    h.runFrames(1);
    EXPECT_EQ(activeScene(), "LoadingScene");
}

TEST_F(ButtonsTest, BackToTheMenuLabelsTheButtonAndLoadsTheMenu) {
    GameObject& button = GameObject::create("btnBackMenu");
    auto& label = GameObject::create("Label", &button.transform()).addComponent<engine::ui::Text>();
    click->Clicked(&button);
    // The label sits on a child object, so the click has to look below the button for it. It is
    // read before the next frame because it belongs to the scene being left.
    EXPECT_EQ(label.text(), "Loading");
    h.runFrames(1);
    EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(ButtonsTest, TheBackKeyWaitsForAnOpenDialogOrModePanel) {
    struct Case {
        const char* what;
        bool dialog, panel;
        const char* expected;
    };
    for (const Case& c :
         {Case{"confirm dialog open", true, false, "E5"}, Case{"mode panel open", false, true, "E5"},
          Case{"nothing open", false, false, "MainMenu"}}) {
        SCOPED_TRACE(c.what);
        // The framework has already called this once before the body. Calling it again gives each
        // case a new "E5" and renews `modePanel`, whatever scene the case before ended in.
        SetUp();
        game::CommonLib_ToastandDialog::isShowingDialogConfirm = c.dialog;
        modePanel->setActive(c.panel);
        gametest::pressBack();
        h.runFrames(2);
        EXPECT_EQ(activeScene(), c.expected);
        // The flag is static and survives scene changes, so it is cleared here to keep the dialog
        // case from blocking the key in later cases and tests.
        game::CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    }
}

TEST(ForceNextButton, NamesTheNextLevelAndHandsItOver) {
    gametest::GameHarness h;
    // Type and number are set before the button exists, because its label is built from them: "E"
    // and 3 + 1 give "E4".
    game::runState().Level_Type = "E";
    game::runState().Level_Number = 3;
    game::ForceNext* next = nullptr;
    h.loadScene("E3", [&](engine::Scene&) {
        GameObject& b = GameObject::create("Next");
        next = &b.addComponent<game::ForceNext>();
        next->tvw = &b.addComponent<engine::ui::Text>();
    });
    h.runFrames(1);
    EXPECT_EQ(GameObject::find("Next")->getComponent<engine::ui::Text>()->text(), "E4");
    next->Onclick();
    EXPECT_EQ(Settings::getString(StoreKeys::SCENE_NEXT, ""), "E4");
    h.runFrames(1);
    EXPECT_EQ(activeScene(), "LoadingScene");
}

// The menu's back key asks before quitting, unless the rating dialog or a confirm dialog has the key.
TEST(ExitPrompt, AsksOnceAndLeavesTheKeyToOpenDialogs) {
    gametest::GameHarness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.runFrames(2);
    // Counts by walking all objects, since a lookup by name would return one prompt and hide a
    // second. Inactive prompts are left out; the comparison adds 0 or 1 for each object.
    auto prompts = [] {
        int n = 0;
        GameObject::forEachObject(
            [&](GameObject& go) { n += go.name() == "DialogConfirm(Clone)" && go.activeInHierarchy(); });
        return n;
    };
    // The flag is raised by hand with no rating dialog on screen: the flag alone must make the
    // menu leave the key.
    game::Sevice::isDialogRateShow = true;
    gametest::pressBack();
    h.runFrames(2);
    EXPECT_EQ(prompts(), 0);
    game::Sevice::isDialogRateShow = false;
    gametest::pressBack();
    h.runFrames(2);
    EXPECT_EQ(prompts(), 1);
    auto* title = GameObject::find("UICanvas/DialogConfirm(Clone)/Panel/TitleBand/Title")
                      ->getComponent<engine::ui::Text>();
    EXPECT_EQ(title->text(), "Exit Game");
    gametest::pressBack();  // answers No on the prompt; no second prompt opens meanwhile
    h.runFrames(2);
    // Allows one as well as none, because the answered prompt may still be on its way out two
    // frames later.
    EXPECT_LE(prompts(), 1);
    EXPECT_FALSE(h.engine().quitRequested());
    // Asked again, OK quits.
    h.runFor(1);
    // The second that has passed gives the answered prompt time to go, so the count of exactly one
    // below is the newly opened prompt.
    gametest::pressBack();
    h.runFrames(2);
    ASSERT_EQ(prompts(), 1);
    // Calls the handler for Yes directly, with no pointer event, and the quit request is looked at
    // one frame later.
    GameObject::find("UICanvas/DialogConfirm(Clone)")
        ->getComponent<game::DialogConfirmControl>()
        ->onConfirmPostYes();
    h.runFrames(1);
    EXPECT_TRUE(h.engine().quitRequested());
}

}  // namespace
