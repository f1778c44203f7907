/*
 * Plays the game from menu to level and back by injecting pointer presses at the centres of UI
 * buttons. Each update() does at most one thing: it lifts a pending press, lets the level bot
 * play, or handles the daily reward, the level map or the Play button, in that order. Timers hold
 * each tap back until its screen has shown for a while, and a change of scene name resets the
 * scene's state.
 */
#include "tools/MenuBot.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelList.h"
#include "game/core/LevelProgress.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/LevelMap.h"

namespace tools {

namespace {
Bot::Options levelOptions() {
    Bot::Options o;
    o.retry = false;  // the results panel is left through its Menu button instead
    return o;
}
}  // namespace

MenuBot::MenuBot(Options options) : options_(options), level_(levelOptions()) {}

bool MenuBot::tap(const std::string& path) { return tap(engine::GameObject::find(path)); }

// Only presses; the next update() lifts at the same point. False means nothing was pressed, so the
// caller can try again later.
bool MenuBot::tap(engine::GameObject* go) {
    auto* rt = go ? go->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return false;
    engine::Rect r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    releaseX_ = r.x + r.width / 2, releaseY_ = r.y + r.height / 2;
    engine::Input::pointerDown({releaseX_, releaseY_});
    releasePending_ = true;
    return true;
}

void MenuBot::update(float frameSeconds) {
    // The release takes an update of its own, so press and release fall before different frames;
    // the timers do not advance in it.
    if (releasePending_) {
        engine::Input::pointerUp({releaseX_, releaseY_});
        releasePending_ = false;
        return;
    }
    const std::string& scene = engine::SceneManager::activeScene().name();
    if (scene != scene_) {
        scene_ = scene;
        sceneSeconds_ = panelSeconds_ = 0;
        tapped_ = false;
        // A fresh level bot for each scene, so nothing carries over from the last level.
        level_ = Bot(levelOptions());
    }
    sceneSeconds_ += frameSeconds;

    // A MainScript object marks a level; without one the menu steps below run.
    if (engine::GameObject::findObjectOfType<game::MainScript>()) {
        engine::GameObject* panel = engine::GameObject::find("UICanvas/WinPanel");
        panelSeconds_ = panel && game::runState().isWin ? panelSeconds_ + frameSeconds : 0;
        // `tapped_` is set only if the button could be pressed; until then the level bot keeps
        // running and the tap is retried each update.
        if (panelSeconds_ >= options_.panelSeconds && !tapped_ &&
            tap(options_.leaveByNext ? "UICanvas/WinPanel/Face/BtnNext"
                                     : "UICanvas/WinPanel/Face/btnBackMenu")) {
            tapped_ = true;
            ++returns_;
            return;
        }
        if (!tapped_) level_.update(frameSeconds);
        return;
    }
    if (handleDailyReward(frameSeconds)) return;
    if (handleLevelMap(frameSeconds)) return;
    // The scene's time also runs while a dialog is up, so Play can follow as soon as the dialog is
    // gone.
    if (!tapped_ && sceneSeconds_ >= options_.menuSeconds && tap("UICanvas/btnPlay")) {
        tapped_ = true;
        ++plays_;
    }
}

bool MenuBot::handleDailyReward(float frameSeconds) {
    auto* daily = engine::GameObject::findObjectOfType<game::DialogDailyRewand>();
    if (!daily || !daily->gameObject().activeInHierarchy()) {
        dailySeconds_ = 0;
        return false;
    }
    dailySeconds_ += frameSeconds;
    // Returning true while waiting keeps the map and Play from being tapped. After a tap the count
    // starts at -2, so with the default 1 s the next try comes after about 3 s.
    if (dailySeconds_ < options_.menuSeconds) return true;
    engine::Transform* claim = daily->transform().find("Panel/BtnClaim");
    engine::Transform* close = daily->transform().find("Panel/BtnClose");
    engine::Transform* button = claim && claim->gameObject().activeInHierarchy() ? claim : close;
    if (button) tap(&button->gameObject());
    // A claim closes the dialog 1.4 s later: the bot waits that out before it looks again.
    dailySeconds_ = -2;
    return true;
}

bool MenuBot::handleLevelMap(float frameSeconds) {
    auto* map = engine::GameObject::findObjectOfType<game::LevelMap>();
    // An empty level list counts as no map, which keeps the front() below valid.
    if (!map || !map->gameObject().activeInHierarchy() || game::LevelList::all().empty()) {
        mapSeconds_ = 0;
        return false;
    }
    mapSeconds_ += frameSeconds;
    if (mapSeconds_ < options_.menuSeconds) return true;
    const game::LevelEntry* next = game::LevelProgress::nextToPlay();
    if (!next) next = &game::LevelList::all().front();
    // Family E and scene E1 give Panel/Families/FamilyE/Levels/E1. If no such button exists,
    // nothing is tapped, but the wait restarts all the same.
    engine::Transform* button =
        map->transform().find("Panel/Families/Family" + next->family + "/Levels/" + next->scene);
    if (button) tap(&button->gameObject());
    // The level loads through the loading scene; the bot does not tap again meanwhile.
    mapSeconds_ = -3;
    return true;
}

}  // namespace tools
