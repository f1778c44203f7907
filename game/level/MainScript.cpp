#include "game/level/MainScript.h"
#include "game/core/Events.h"

#include "game/core/RunState.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/GameServices.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/BackClose.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/LevelList.h"
#include "game/core/Progress.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/level/ShotBallMachine.h"
#include "game/level/WinPanel.h"
#include "game/services/AdManager.h"

namespace game {

using engine::GameObject;
using engine::Time;
using engine::Vec3;

namespace {
constexpr float kPairEvery = 8;      // level seconds between two launcher pairs
constexpr float kSlideSeconds = 12;  // a launcher slides down for this long
constexpr float kSlideDrop = 2;      // units it slides down
constexpr float kRetireSeconds = 2;  // it moves outwards this long, then it is removed
constexpr float kRetireBy = 2;       // units outwards
constexpr float kPausedTimeScale = 0.1f;
constexpr double kRetryStartDelay = 2;    // "StartGame" → the run starts
constexpr double kSheepBlock = 1;         // no sheep or fire cracker after a sheep throw
constexpr double kResultsDelay = 3;       // end of the run → results panel
constexpr double kResumeFlagDelay = 0.5;  // resume → the confirm-dialog flag is cleared

// The whole text is a decimal whole number.
bool parseWhole(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // from_chars stops at the first character that is no digit, so p == e rejects "12a". out may
    // already hold 12 by then; use it only when the result is true.
    return ec == std::errc() && p == e;
}

std::string removeAll(std::string s, const std::string& code) {
    // After an erase the search resumes at the same index, because the rest of the text has moved
    // left: "E1E2" becomes "1E2", then "12". code must not be empty, or the loop would never end.
    for (size_t at = s.find(code); at != std::string::npos; at = s.find(code, at)) s.erase(at, code.size());
    return s;
}
}  // namespace

void MainScript::describe(engine::TypeInfo<MainScript>& t) {
    t.field("winPanel", &MainScript::winPanel)
        .field("ShotMachine_Left", &MainScript::ShotMachine_Left)
        .field("ShotMachine_Right", &MainScript::ShotMachine_Right)
        .field("posLeft", &MainScript::posLeft)
        .field("posRight", &MainScript::posRight)
        .field("listLevel", &MainScript::listLevel)
        .field("Number", &MainScript::Number)
        .field("PauseMenu", &MainScript::PauseMenu)
        .field("dialogFarmPrelab", &MainScript::dialogFarmPrelab);
    // StartGame is overloaded, so the cast picks the form without arguments; the other one is the
    // event handler.
    t.method("StartGame", static_cast<void (MainScript::*)()>(&MainScript::StartGame))
        .method("showMenuPause", &MainScript::showMenuPause)
        .method("onFarmClick", &MainScript::onFarmClick)
        .method("RankClick", &MainScript::RankClick)
        .method("gameWinUI", &MainScript::gameWinUI)
        .method("gameWin", &MainScript::gameWin)
        .method("gameReplay", &MainScript::gameReplay);
}

void MainScript::parseLevelCode(const std::string& sceneName) {
    static const char* const codes[] = {"E", "M", "H", "TR", "Start"};
    for (const char* code : codes) {
        if (sceneName.find(code) == std::string::npos) continue;
        int number = 0;
        std::string rest = removeAll(sceneName, code);
        if (!parseWhole(rest, number)) {
            // Level names are a code and a number; anything else keeps the previous values.
            engine::Log::warning("level: scene \"" + sceneName + "\" contains \"" + code + "\" but \"" +
                                 rest + "\" is not a level number");
            continue;
        }
        runState().Level_Type = code;
        runState().Level_Number = number;
    }
}

void MainScript::awake() {
    // A listed level is what the list says; any other scene (a workshop, "test") is read from its name.
    const std::string& scene = engine::SceneManager::activeScene().name();
    if (const LevelEntry* level = LevelList::find(scene)) {
        runState().Level_Type = level->code;
        runState().Level_Number = level->number;
    } else {
        parseLevelCode(scene);
    }
}

void MainScript::onEnable() {
    EventManager::StartListening(Events::StartGame, this, &MainScript::StartGame);
    EventManager::StartListening(Events::StopGame, this, &MainScript::StopGame);
    EventManager::StartListening(Events::PassSheep, this, &MainScript::PassSheep);
    EventManager::StartListening(Events::SwampSheep, this, &MainScript::SwampSheep);
    EventManager::StartListening(Events::ShowFarmDialog, this, &MainScript::ShowFarmDialog);
}

void MainScript::onDisable() {
    EventManager::StopListening(Events::StartGame, this, &MainScript::StartGame);
    EventManager::StopListening(Events::StopGame, this, &MainScript::StopGame);
    EventManager::StopListening(Events::PassSheep, this, &MainScript::PassSheep);
    EventManager::StopListening(Events::SwampSheep, this, &MainScript::SwampSheep);
    EventManager::StopListening(Events::ShowFarmDialog, this, &MainScript::ShowFarmDialog);
}

void MainScript::start() {
    Time::setTimeScale(1);
    runState().isPaused = false;
    runState().isWin = true;
    AdManager::Instance().showBanner(engine::AdPosition::Top);
    // Configured and active, debug log on; the player signs in later, when a score or board needs it.
    engine::GameServices::current().activate(true);
}

void MainScript::StartGame() {
    EventManager::TriggerEvent(Events::CreateWeapon, &gameObject());
    runState().isWin = false;
    runState().sheepPass = 0;
    runState().recordedPass = -1;
    runStarted_ = true;
    runState().endCause.clear();
    if (Number) {
        Number->gameObject().setActive(true);
        setText(Number, "0");
    }
    time = float(std::floor(Time::timeSinceLevelLoad())) - 1;
}

void MainScript::onDestroy() { recordLeftRun(); }

void MainScript::onApplicationPause(bool paused) {
    if (paused) recordLeftRun();
}

void MainScript::recordLeftRun() {
    if (!runStarted_) return;
    // A run whose sheep has died and whose results have not shown yet ends here too: the count is the same.
    WinPanel::recordRun(runState().sheepPass);
}

void MainScript::StartGame(GameObject*, const EventText&, const EventText&) {
    EventManager::TriggerEvent(Events::CreateWeapon, &gameObject());
    startCoroutine(startAfterRetry());
}

engine::Routine MainScript::startAfterRetry() {
    co_await engine::waitSeconds(kRetryStartDelay);
    StartGame();
}

void MainScript::update() {
    if (runState().isWin) return;
    if (BackClose::sceneBack() && !CommonLib_ToastandDialog::isShowingDialogConfirm) {
        runState().isPaused = !runState().isPaused;
        showMenuPause(runState().isPaused);
    }
    if (Time::timeSinceLevelLoad() < time) return;
    if (std::fmod(time, kPairEvery) == 0.0f) bringLauncherPair();
    time += 1;
}

void MainScript::bringLauncherPair() {
    if (listLevel.empty()) {
        if (!warnedEmptyList_)
            engine::Log::warning("level: MainScript on \"" + gameObject().name() +
                                 "\" has no level records (listLevel): no launchers");
        warnedEmptyList_ = true;
        return;
    }
    const Level& record = listLevel[size_t(engine::Random::range(0, int(listLevel.size()) - 1))];
    GameObject* left = makeLauncher(ShotMachine_Left, posLeft, record, record.power);
    GameObject* right = makeLauncher(ShotMachine_Right, posRight, record, -record.power);
    if (left) slide(*left, posLeft->position(), -kRetireBy);
    if (right) slide(*right, posRight->position(), kRetireBy);
    if (left || right) engine::Log::debug("level: launchers \"" + record.id + "\" arrive");
}

GameObject* MainScript::makeLauncher(const engine::Ref<GameObject>& prefab,
                                     const engine::Ref<engine::Transform>& pos, const Level& record,
                                     float power) {
    // Only this side is skipped; the other launcher of the pair still comes.
    if (!prefab || !pos) {
        engine::Log::warning("level: MainScript is missing a launcher template or position");
        return nullptr;
    }
    GameObject& go = engine::instantiate(*prefab, pos->position(), Vec3{}, &transform());
    // A template without this component is still returned, so it slides and retires but is given
    // no record.
    if (auto* m = go.getComponent<ShotBallMachine>()) {
        m->ball = record.item;
        m->timeDelayShot = record.timeDelayShot;
        m->powermin = -record.powermin;
        m->power = power;
        // The label names the record in the player's language ("Balls" is "launcher.balls").
        std::string id = "launcher.";
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        for (char c : record.id) id += char(std::tolower(static_cast<unsigned char>(c)));
        // A record without a translation shows its raw id.
        setText(m->txt, engine::Localization::has(id) ? tr(id) : record.id);
    }
    return &go;
}

// Slides last longer than the gap between pairs, so pairs overlap: one brought at second 8 slides
// until about 20 and is gone at about 22, while the next has already come at 16.
void MainScript::slide(GameObject& launcher, Vec3 from, float retireBy) {
    // Refs rather than raw pointers, because the controller or the launcher may be gone when the
    // slide ends.
    engine::Ref<MainScript> self(this);
    engine::Ref<GameObject> ref(launcher);
    engine::tween::move(launcher.transform(), {from.x, from.y - kSlideDrop, 0}, kSlideSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self, ref, retireBy] {
            if (self && ref) self->moveComplete(ref.get(), retireBy);
        });
}

void MainScript::moveComplete(GameObject* ob, float to) {
    if (!ob) return;
    // Stopped first, so that it throws nothing while moving out.
    if (auto* m = ob->getComponent<ShotBallMachine>()) m->Stop();
    Vec3 p = ob->transform().position();
    // The target is relative to where the slide ended: with to = -2, a launcher at x = -3 ends at
    // -5. The removal below uses the same duration, so change them together.
    engine::tween::move(ob->transform(), {p.x + to, p.y, p.z}, kRetireSeconds).ease(engine::Ease::Linear);
    engine::destroy(ob, kRetireSeconds);
}

void MainScript::PassSheep(GameObject*, const EventText&, const EventText&) {
    if (runState().isWin) return;
    ++runState().sheepPass;
    setText(Number, std::to_string(runState().sheepPass));
    Progress::addSheep(1);
}

void MainScript::SwampSheep(GameObject*, const EventText&, const EventText&) { startCoroutine(blockSheep()); }

engine::Routine MainScript::blockSheep() {
    runState().canSwampSheep = false;
    co_await engine::waitSeconds(kSheepBlock);
    runState().canSwampSheep = true;
}

void MainScript::StopGame(GameObject*, const EventText&, const EventText&) { gameWinUI(); }

void MainScript::gameWinUI() {
    if (runState().isWin) return;
    runState().isWin = true;
    engine::AudioManager::stop("Game Music BG");
    startCoroutine(showResults());
}

engine::Routine MainScript::showResults() {
    co_await engine::waitSeconds(kResultsDelay);
    // The run may have ended with the pause menu's slow time scale still in force.
    Time::setTimeScale(1);
    if (Number) Number->gameObject().setActive(false);
    if (winPanel) winPanel->Show();
}

void MainScript::gameWin() {
    runState().isPaused = true;
    runState().isWin = true;
}

void MainScript::showMenuPause(bool isPause) {
    runState().isPaused = isPause;
    if (PauseMenu) PauseMenu->setActive(isPause);
    if (isPause) {
        Time::setTimeScale(kPausedTimeScale);
    } else {
        Time::setTimeScale(1);
        startCoroutine(clearDialogFlagLater());
    }
}

engine::Routine MainScript::clearDialogFlagLater() {
    co_await engine::waitSeconds(kResumeFlagDelay);
    CommonLib_ToastandDialog::isShowingDialogConfirm = false;
}

void MainScript::gameReplay() {
    const std::string& name = engine::SceneManager::activeScene().name();
    // Tested before the length, so that "test" itself, with only four characters, takes this
    // branch. Of other names the first five characters are replaced: "level12" leaves "12" and
    // gives "level12" again.
    if (name.find("test") != std::string::npos) {
        engine::SceneManager::loadScene("test");
    } else if (name.size() < 5) {
        // Level scenes are named "level..."; a shorter name has no such part, so the level reloads itself.
        engine::SceneManager::loadScene(name);
    } else if (std::string next = "level" + name.substr(5); engine::SceneManager::exists(next)) {
        engine::SceneManager::loadScene(next);
    } else {
        // A name that does not follow the "level..." pattern would load nothing: replay the level itself.
        engine::SceneManager::loadScene(name);
    }
}

void MainScript::ShowFarmDialog(GameObject*, const EventText&, const EventText&) { onFarmClick(); }

void MainScript::onFarmClick() {
    // The dialog is kept after the first click; later clicks skip the creation and only show it
    // again.
    if (!dialogFarm) {
        if (!dialogFarmPrelab) {
            engine::Log::warning("level: MainScript has no farm dialog template (dialogFarmPrelab)");
            return;
        }
        // Under the scene's "UICanvas" when there is one, like every other dialog: the toasts and the
        // speed-up dialog the farm opens are made there and must draw over it.
        GameObject* canvas = GameObject::find("UICanvas");
        dialogFarm = &engine::instantiate(*dialogFarmPrelab, Vec3{}, Vec3{},
                                          canvas ? &canvas->transform() : &transform());
    }
    // The farm dialog belongs to the farm; it is shown through its described Show operation.
    engine::BoundCall show;
    // Called by type and method name, so this code needs no include of the dialog's class. If the
    // type is not registered or the call fails, the object is simply activated.
    show.target = dialogFarm;
    show.typeName = "DialogFarm";
    show.methodName = "Show";
    if (!engine::TypeRegistry::find("DialogFarm") || !show.invoke()) dialogFarm->setActive(true);
}

// The sign-in callback captures nothing and fetches the services again, so it does not depend on
// this object still existing when the sign-in finishes.
void MainScript::RankClick() {
    engine::GameServices& services = engine::GameServices::current();
    if (services.isSignedIn()) {
        services.showLeaderboard();
        return;
    }
    // Whatever the sign-in's outcome, the board is asked for: the client shows its own message.
    services.signIn([](bool) { engine::GameServices::current().showLeaderboard(); });
}

}  // namespace game
