// The back key on the real menu and level, tapped as a player would: every dialog or panel that a
// button opens closes on one back key, and nothing else opens in its place (no exit prompt, no other
// scene, no pause). A dialog opened from inside another closes first and leaves the one beneath open.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../game/ListServer.h"
#include "MenuPlayer.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/Button.h"
#include "game/core/BackClose.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"

using engine::GameObject;

namespace {

std::string pathOf(const GameObject& go) {
    std::string p = go.name();
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

class BackKey : public gametest::MenuPlayer {
protected:
    // A promoted-apps list, so that the wall and "More games" show.
    gametest::ListServer apps;

    void SetUp() override {
        MenuPlayer::SetUp();
        apps.setBody(gametest::list({gametest::app(1, "com.maker.one"), gametest::app(2, "com.maker.two")}));
        engine::Config::set("promotedApps.host", apps.host());
    }
    void toMenu() {
        MenuPlayer::toMenu();
        h->runFor(2);  // the wall looks for the list once a second
    }
    static std::string scene() { return engine::SceneManager::activeScene().name(); }

    // The panels open now, by path: every active object with a dim behind it (what a player sees as a
    // dialog) and every BackClose that is active and not closing.
    static std::set<std::string> openPanels() {
        std::set<std::string> out;
        GameObject::forEachObject([&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            auto* b = go.getComponent<game::BackClose>();
            if (b && game::BackClose::isAnswered(*b)) return;
            engine::Transform* dim = go.transform().find("Dim");
            if (b || (dim && dim->gameObject().activeInHierarchy())) out.insert(pathOf(go));
        });
        // The game-services screen (leaderboard, achievements) lies over everything.
        if (engine::GameServices::current().isShowingScreen()) out.insert("<game-services screen>");
        return out;
    }
    // What opened between two looks; empty when nothing did.
    static std::string newest(const std::set<std::string>& before, const std::set<std::string>& after) {
        for (const std::string& p : after)
            if (!before.count(p)) return p;
        return "";
    }
    // The buttons a player can see and tap under `root`, by path.
    static std::vector<std::string> buttonsUnder(GameObject* root) {
        std::vector<std::string> out;
        if (!root) return out;
        GameObject::forEachObject([&](GameObject& go) {
            auto* b = go.getComponent<engine::ui::Button>();
            if (!b || !b->interactable || !go.activeInHierarchy()) return;
            if (!go.transform().isChildOf(root->transform())) return;
            out.push_back(pathOf(go));
        });
        return out;
    }
    void tap(const std::string& path) {
        MenuPlayer::tap(GameObject::find(path));
        h->runFor(1);  // the pop-in clip has played
    }
    void back() {
        gametest::pressBack();
        h->runFrames(1);
        h->runFor(1);  // the hide clip has played
    }
    // One back key closes exactly `top`: what was open beneath stays, nothing new opens, the scene stays
    // and the game neither quits nor pauses.
    void expectBackCloses(const std::string& top, const std::string& what) {
        SCOPED_TRACE(what);
        std::set<std::string> before = openPanels();
        ASSERT_TRUE(before.count(top)) << top << " is not open";
        const std::string sceneBefore = scene();
        const bool pausedBefore = game::runState().isPaused;
        back();
        before.erase(top);
        EXPECT_EQ(openPanels(), before) << "the back key should have closed " << top << " and only it";
        EXPECT_EQ(scene(), sceneBefore);
        EXPECT_FALSE(h->engine().quitRequested());
        if (top.find("PauseMenu") == std::string::npos) {
            EXPECT_EQ(game::runState().isPaused, pausedBefore) << "the back key paused or resumed the run";
        }
    }
    // Closes what is open, one back key each, in the order they opened (`stack`, oldest first).
    void closeAll() {
        for (int i = 0; i < 5 && !openPanels().empty(); ++i) back();
        ASSERT_TRUE(openPanels().empty()) << *openPanels().begin() << " does not close on back";
    }
};

TEST_F(BackKey, EveryMenuDialogAndEveryDialogOpenedFromOneClosesOnBack) {
    toMenu();
    // A fresh player's menu opens the daily reward by itself.
    for (const std::string& p : openPanels()) expectBackCloses(p, "opened at start");
    ASSERT_TRUE(openPanels().empty());

    int dialogs = 0, nested = 0;
    for (const std::string& button : buttonsUnder(GameObject::find("UICanvas"))) {
        toMenu();
        closeAll();
        if (!GameObject::find(button) || !GameObject::find(button)->activeInHierarchy()) continue;
        tap(button);
        if (scene() != "MainMenu") continue;  // it leaves the menu (Play)
        const std::string dialog = newest({}, openPanels());
        if (dialog.empty()) continue;  // it opens nothing (the sound switch)
        ++dialogs;
        const std::vector<std::string> inside = buttonsUnder(GameObject::find(dialog));
        expectBackCloses(dialog, button);
        // Every button inside the dialog, on a freshly opened dialog each: what it opens on top closes
        // first, and leaves the dialog open.
        for (const std::string& inner : inside) {
            SCOPED_TRACE(button + " then " + inner);
            toMenu();
            closeAll();
            tap(button);
            const std::set<std::string> opened = openPanels();
            if (!opened.count(dialog) || !GameObject::find(inner)) continue;
            tap(inner);
            if (scene() != "MainMenu") continue;
            const std::string onTop = newest(opened, openPanels());
            if (onTop.empty()) continue;
            ++nested;
            expectBackCloses(onTop, inner + " opened " + onTop);
            if (HasFailure()) return;
            closeAll();
        }
    }
    // Daily, trophies, ranking, rating, shop, farm, more games; the sign-in prompt over the ranking.
    EXPECT_GE(dialogs, 7);
    EXPECT_GE(nested, 1);

    // With nothing open the menu's own back key asks before quitting, and back answers that too.
    toMenu();
    closeAll();
    gametest::pressBack();
    h->runFor(1);
    const std::string prompt = newest({}, openPanels());
    EXPECT_NE(prompt.find("DialogConfirm"), std::string::npos) << "no exit prompt";
    if (!prompt.empty()) expectBackCloses(prompt, "the exit prompt");
}

// In a level: the pause menu, the share pop-up over the results panel, and the results panel itself
// (whose back key is its Menu button's) each take the back key before the level's own pause toggle.
TEST_F(BackKey, TheLevelsPanelsCloseOnBackBeforeTheLevelPauses) {
    engine::RenderSubsystem::instance()->setDrawingEnabled(true);  // the share pop-up shows a capture
    ASSERT_TRUE(h->loadScene("E1"));
    h->runFor(1);
    for (const std::string& p : openPanels()) expectBackCloses(p, "opened at start");
    tap("UICanvas/TapToStart");
    tap("UICanvas/btnPause");
    ASSERT_TRUE(game::runState().isPaused);
    const std::string pause = newest({}, openPanels());
    EXPECT_EQ(pause, "UICanvas/PauseMenu");
    expectBackCloses(pause, "the pause menu");
    EXPECT_FALSE(game::runState().isPaused) << "closing the pause menu resumes the run";

    auto* run = GameObject::findObjectOfType<game::MainScript>();
    ASSERT_NE(run, nullptr);
    run->gameWinUI();
    ASSERT_TRUE(h->runUntil([] { return !openPanels().empty(); }, 6)) << "no results panel";
    h->runFor(1);
    const std::string results = newest({}, openPanels());
    EXPECT_EQ(results, "UICanvas/WinPanel");
    tap("UICanvas/WinPanel/Face/btnShare");
    h->runFor(1);
    const std::string share = newest({results}, openPanels());
    EXPECT_NE(share.find("SharePopup"), std::string::npos) << "the share pop-up did not open";
    if (!share.empty()) expectBackCloses(share, "the share pop-up");
    EXPECT_EQ(scene(), "E1");
    // With the results panel on top, back is its Menu button.
    gametest::pressBack();
    EXPECT_TRUE(h->runUntil([&] { return scene() == "MainMenu"; }, 5)) << "back on the results panel";
}

}  // namespace
