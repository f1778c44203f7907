// The run controller: level code parse, launch schedule, counting, end of run, pause and replay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/FakeGameServices.h"
#include "engine/storage/SaveStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"
#include "game/level/ShotBallMachine.h"
#include "game/level/WinPanel.h"
#include "game/services/AdManager.h"

using engine::GameObject;
using engine::Time;
using game::EventManager;
using game::MainScript;

namespace {

// ---- level code ------------------------------------------------------------------------------------

struct ParseCase {
    const char* scene;
    // The run state expected after the parse. The test starts from H and 9, so a row that expects
    // H with 9 is a name that changed nothing.
    const char* type;
    int number;
};

class LevelCodeParse : public ::testing::TestWithParam<ParseCase> {};

// Fills the run state with known values first, since a name that cannot be read must leave both of
// them as they were and not clear them.
TEST_P(LevelCodeParse, ReadsCodeAndNumberOrKeepsThePreviousValues) {
    gametest::GameHarness h;
    game::runState().Level_Type = "H";
    game::runState().Level_Number = 9;
    MainScript::parseLevelCode(GetParam().scene);
    EXPECT_EQ(game::runState().Level_Type, GetParam().type);
    EXPECT_EQ(game::runState().Level_Number, GetParam().number);
}

// "E12" gives the code E, and taking E out leaves 12. "E1E" loses both letters and leaves 1.
// "MainMenu" has a capital M, but what remains is not a number, so neither the code nor the number
// is changed.
INSTANTIATE_TEST_SUITE_P(Names, LevelCodeParse,
                         ::testing::Values(ParseCase{"E12", "E", 12}, ParseCase{"M3", "M", 3},
                                           ParseCase{"H7", "H", 7}, ParseCase{"TR3", "TR", 3},
                                           ParseCase{"Start5", "Start", 5},
                                           ParseCase{"E1E", "E", 1},      // every occurrence is removed
                                           ParseCase{"level12", "H", 9},  // lower case and digits only
                                           ParseCase{"abc", "H", 9},
                                           ParseCase{"MainMenu", "H", 9}),  // a code, but no number
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- a level scene ---------------------------------------------------------------------------------

class RunTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the detached objects below are made and is still
    // there when they are destroyed.
    gametest::GameHarness h;
    // The templates and the ball belong to the fixture and not to a scene. The level receives
    // plain pointers to them, so the same ones serve again when a test loads a second level.
    std::unique_ptr<GameObject> leftTemplate = GameObject::createDetached("LauncherLeft");
    std::unique_ptr<GameObject> rightTemplate = GameObject::createDetached("LauncherRight");
    std::unique_ptr<GameObject> ball = GameObject::createDetached("Ball");
    std::unique_ptr<GameObject> farmTemplate = GameObject::createDetached("DialogFarm");
    // These four point into the current scene and are set again by load(), so a copy taken before
    // a second load must not be used after it.
    MainScript* ms = nullptr;
    game::WinPanel* panel = nullptr;
    engine::ui::Text* number = nullptr;
    GameObject* pauseMenu = nullptr;
    int createWeapon = 0;

    // Counts "CreateWeapon" events into an integer of the fixture, so the total outlives the scene
    // that holds the listener.
    class WeaponCounter : public engine::Behaviour {
    public:
        int* count = nullptr;
        // Registering here and unregistering in onDisable ties the listener to the time the object
        // is active, so the event manager is not left calling an object that is gone.
        void onEnable() override {
            EventManager::StartListening("CreateWeapon", this, &WeaponCounter::onCreate);
        }
        void onDisable() override {
            EventManager::StopListening("CreateWeapon", this, &WeaponCounter::onCreate);
        }
        void onCreate(GameObject*, const game::EventText&, const game::EventText&) { ++*count; }
    };

    // Used for reading and steering the fake; the installed game services own it.
    engine::FakeGameServices* services = nullptr;

    void SetUp() override {
        auto fake = std::make_unique<engine::FakeGameServices>();
        // The plain pointer has to be taken before the move on the next line, which leaves the
        // unique pointer empty.
        services = fake.get();
        // The services are installed before the level is loaded because the first frame of the
        // level already activates them.
        engine::GameServices::install(std::move(fake));
        for (auto* t : {leftTemplate.get(), rightTemplate.get()}) {
            auto& m = t->addComponent<game::ShotBallMachine>();
            // The text sits on the template itself, and a launcher made from it is later expected
            // to show the name of its ball there.
            m.txt = &t->addComponent<engine::ui::Text>();
        }
        // One record is enough for these tests. Its 0.3 arrives in a launcher as timeDelayShot,
        // its 10 as a powermin of -10 on both sides, and its 120 as the power, which is negated on
        // the right.
        load("E12", {{"Ball", ball.get(), 0.3f, 10, 120}});
    }

    // Builds a level scene with a running event manager, the panel, the number, the two launch
    // positions and the controller, then runs one frame. The scene name matters: the controller
    // reads the level code from it, so "E12" becomes code E and number 12.
    void load(const std::string& name, std::vector<MainScript::Level> levels) {
        h.loadScene(name, [this, levels](engine::Scene&) {
            // The event manager comes before the objects that listen, so it is there when the
            // counter on the next line registers.
            GameObject::create("EventManager").addComponent<EventManager>();
            GameObject::create("Weapons").addComponent<WeaponCounter>().count = &createWeapon;
            auto& canvas = GameObject::create("UICanvas");
            number = &GameObject::create("Number", &canvas.transform()).addComponent<engine::ui::Text>();
            // Invisible from the start, as in a level scene: the panel opens (and reports) when enabled.
            auto& panelGo = GameObject::create("WinPanel", &canvas.transform());
            panelGo.setActive(false);
            panel = &panelGo.addComponent<game::WinPanel>();
            pauseMenu = &GameObject::create("PauseMenu", &canvas.transform());
            pauseMenu->setActive(false);
            auto& left = GameObject::create("PosLeft");
            left.transform().setPosition({-2.4f, 4.6f, 0});
            auto& right = GameObject::create("PosRight");
            right.transform().setPosition({2.4f, 4.6f, 0});
            auto& gm = GameObject::create("GameManager");
            // The controller stays inactive while its fields are filled in, so its start-up code
            // runs with the panel, the templates and the level records already in place.
            gm.setActive(false);
            ms = &gm.addComponent<MainScript>();
            ms->winPanel = panel;
            ms->ShotMachine_Left = leftTemplate.get();
            ms->ShotMachine_Right = rightTemplate.get();
            ms->posLeft = &left.transform();
            ms->posRight = &right.transform();
            ms->listLevel = levels;
            ms->Number = number;
            ms->PauseMenu = pauseMenu;
            ms->dialogFarmPrelab = farmTemplate.get();
            gm.setActive(true);
        });
        h.runFrames(1);
    }

    // Runs frames up to a level time, counted from the scene load and not from the start of the
    // run. The tiny tolerance accepts a sum of frame times that falls short by rounding: for 8
    // seconds, 7.9999999995 is enough. The wait fails if the time is not reached within the limit
    // of 600.
    void runUntilLevelTime(double t) {
        ASSERT_TRUE(h.runUntil([&] { return Time::timeSinceLevelLoad() >= t - 1e-9; }, 600));
    }
    // Finds the launchers among the controller's children, where they are put when made. They come
    // in child order, so the left one of the first pair is at index 0 and the right one at 1;
    // destroyed launchers drop out of the list.
    std::vector<game::ShotBallMachine*> launchers() const {
        std::vector<game::ShotBallMachine*> out;
        auto& tr = ms->transform();
        for (int i = 0; i < tr.childCount(); ++i)
            if (auto* m = tr.child(i)->gameObject().getComponent<game::ShotBallMachine>()) out.push_back(m);
        return out;
    }
};

// Opening a level and starting a run are separate steps. Until StartGame, isWin stays true, which
// stands for "no run active", and 20 seconds pass without a launcher although a run would have
// brought pairs in that time. The services are activated without a sign-in.
TEST_F(RunTest, TheFirstFrameOpensTheLevelWithoutARun) {
    EXPECT_EQ(game::runState().Level_Type, "E");
    EXPECT_EQ(game::runState().Level_Number, 12);
    EXPECT_TRUE(game::runState().isWin);
    EXPECT_FALSE(game::runState().isPaused);
    EXPECT_EQ(game::AdManager::Instance().bannerShowCount(), 1);
    EXPECT_EQ(services->activateCount, 1);
    EXPECT_TRUE(services->debug);
    EXPECT_TRUE(services->signInCount == 0);
    h.runFor(20);
    EXPECT_TRUE(launchers().empty());
}

TEST_F(RunTest, ARunStartedHalfASecondInBringsItsFirstPairWithinTwoFrames) {
    runUntilLevelTime(0.5);
    ms->StartGame();
    // The schedule starts one step below the whole seconds of level time: 0.5 gives 0 - 1 = -1.
    // The first pair belongs to step 0, which the next frames reach at once.
    EXPECT_EQ(ms->scheduleTime(), -1);
    EXPECT_EQ(createWeapon, 1);
    EXPECT_EQ(number->text(), "0");
    h.runFrames(2);
    ASSERT_EQ(launchers().size(), 2u);
    auto* left = launchers()[0];
    auto* right = launchers()[1];
    // Compares addresses: the launcher shoots from the very ball object named in the level record.
    EXPECT_EQ(left->ball.get(), ball.get());
    EXPECT_FLOAT_EQ(left->power, 120);
    // The powers have opposite signs because the two launchers stand on opposite sides and shoot
    // towards each other's side.
    EXPECT_FLOAT_EQ(right->power, -120);
    EXPECT_FLOAT_EQ(left->powermin, -10);
    EXPECT_FLOAT_EQ(right->powermin, -10);
    EXPECT_FLOAT_EQ(left->timeDelayShot, 0.3f);
    // The field is held as a more general type, so the cast is needed to read the text.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(left->txt.get())->text(), "Ball");
}

TEST_F(RunTest, ARunStartedAt3Point4CatchesUpOneStepPerFrameAndBringsItsFirstPairAt8) {
    runUntilLevelTime(3.4);
    ms->StartGame();
    // 3.4 has 3 whole seconds, so the schedule starts at 2. Step 0 is already behind it, which is
    // why no pair comes before step 8.
    EXPECT_EQ(ms->scheduleTime(), 2);
    h.runFrames(1);
    EXPECT_EQ(ms->scheduleTime(), 3);
    h.runFrames(1);
    EXPECT_EQ(ms->scheduleTime(), 4);
    h.runFrames(1);
    EXPECT_EQ(ms->scheduleTime(), 4);  // level time has not reached 4 yet

    // The schedule is now level with the clock and moves on with it, so the pair appears when
    // level time reaches 8; up to two frames of delay are allowed.
    ASSERT_TRUE(h.runUntil([&] { return !launchers().empty(); }, 10));
    EXPECT_GE(Time::timeSinceLevelLoad(), 8.0);
    EXPECT_LT(Time::timeSinceLevelLoad(), 8.0 + 2 * h.frameTime());
    // The next pair comes 8 s later; a pair slides for 12 s, then retires for 2 s.
    runUntilLevelTime(15.9);
    // The first pair came at 8 and has slid for 7.9 of its 12 seconds, so it is still there when
    // the second pair joins at 16 and makes four.
    EXPECT_EQ(launchers().size(), 2u);
    runUntilLevelTime(16.1);
    EXPECT_EQ(launchers().size(), 4u);
}

// Follows one pair through its whole life. It slides 2 units in 12 seconds, so it is 1 unit down
// after 6 seconds, at 4.6 - 1 = 3.6, and ends at 2.6. It then moves outwards by 1 unit in the
// first second, from 2.4 to 3.4 on the right, and is destroyed 2 seconds after the slide.
TEST_F(RunTest, LaunchersSlideDownTwoUnitsOver12SecondsThenRetireOutwardsAndGo) {
    runUntilLevelTime(0.5);
    ms->StartGame();
    h.runFrames(2);
    // References are kept instead of pointers because the launchers are destroyed during the test
    // and the last checks ask whether they still exist.
    engine::Ref<GameObject> left = &launchers()[0]->gameObject();
    engine::Ref<GameObject> right = &launchers()[1]->gameObject();
    EXPECT_NEAR(left->transform().position().x, -2.4f, 1e-4);
    EXPECT_NEAR(left->transform().position().y, 4.6f, 0.01f);
    h.runFor(6);
    EXPECT_NEAR(left->transform().position().y, 3.6f, 0.02f);
    h.runFor(6);
    EXPECT_NEAR(left->transform().position().y, 2.6f, 1e-4);
    h.runFor(1);
    EXPECT_NEAR(left->transform().position().x, -3.4f, 0.02f);
    EXPECT_NEAR(right->transform().position().x, 3.4f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 2.6f, 1e-4);
    // Together with the waits above this makes 14.05 seconds, just past the 12 of the slide and
    // the 2 of the retreat.
    h.runFor(1.05);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
}

TEST_F(RunTest, AnEmptyLevelListLogsOnceAndBringsNoLaunchers) {
    load("E3", {});
    // Cleared after the load, so that the count below covers the run alone.
    engine::Log::clear();
    ms->StartGame();
    h.runFor(20);
    EXPECT_TRUE(launchers().empty());
    // The 20 seconds cover the launch times 0, 8 and 16, so a message at every launch would have
    // been counted three times.
    EXPECT_EQ(engine::Log::count("has no level records"), 1);
}

// Follows two counts that behave differently: the run's count starts again at 0 with a new run,
// while the saved total keeps growing. Both stand still when no run is active.
TEST_F(RunTest, PassedSheepAreCountedAndSavedOnlyWhileARunIsActive) {
    EventManager::TriggerEvent("PassSheep");
    EXPECT_EQ(game::runState().sheepPass, 0);
    EXPECT_EQ(game::Progress::sheep(), 0);

    ms->StartGame();
    EventManager::TriggerEvent("PassSheep");
    EventManager::TriggerEvent("PassSheep");
    EXPECT_EQ(game::runState().sheepPass, 2);
    EXPECT_EQ(number->text(), "2");
    // Reads the save file's store directly, which shows that the total was written and not merely
    // held by Progress.
    EXPECT_EQ(engine::SaveStore::load(game::Const::KEY_SHEEP, "temp3.kvf", 0), 2);

    EventManager::TriggerEvent("StopGame");
    EventManager::TriggerEvent("PassSheep");
    EXPECT_EQ(game::runState().sheepPass, 2);
    EXPECT_EQ(game::Progress::sheep(), 2);

    // A retry raises "CreateWeapon" at once and starts the run 2 s later with a fresh count.
    int before = createWeapon;
    EventManager::TriggerEvent("StartGame");
    EXPECT_EQ(createWeapon, before + 1);
    h.runFor(1.9);
    EXPECT_TRUE(game::runState().isWin);
    h.runFor(0.2);
    EXPECT_FALSE(game::runState().isWin);
    // Two events for one retry: one at the request, one when the run really starts.
    EXPECT_EQ(createWeapon, before + 2);
    EXPECT_EQ(game::runState().sheepPass, 0);
    EventManager::TriggerEvent("PassSheep");
    // The 2 of the first run plus 1 of the second, although the run's own count began again at 0.
    EXPECT_EQ(game::Progress::sheep(), 3);
}

// The second "StopGame" arrives while the first is still waiting to show the panel. It must
// neither restart the wait nor add another: the panel is absent at 2.9 seconds after the first
// event and present at 3.1, whereas a restarted wait would end at 4.
TEST_F(RunTest, TwoDeathsShowTheResultsPanelOnceAfterThreeSeconds) {
    ms->StartGame();
    // Drops the sounds of the run's start, so the history compared below holds only what the two
    // stops did.
    engine::AudioManager::clearHistory();
    EventManager::TriggerEvent("StopGame");
    h.runFor(1);
    EventManager::TriggerEvent("StopGame");
    EXPECT_EQ(engine::AudioManager::history(), (std::vector<std::string>{"stop:Game Music BG"}));
    h.runFor(1.9);
    EXPECT_EQ(panel->showCount(), 0);
    h.runFor(0.2);
    EXPECT_EQ(panel->showCount(), 1);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FALSE(number->gameObject().activeSelf());
    // Long enough for a second wait to end, had the second event begun one.
    h.runFor(5);
    EXPECT_EQ(panel->showCount(), 1);
}

TEST_F(RunTest, TheBackKeyTogglesPauseUnlessAConfirmDialogIsShowing) {
    ms->StartGame();
    gametest::pressBack();
    h.runFrames(1);
    EXPECT_TRUE(game::runState().isPaused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_TRUE(pauseMenu->activeSelf());

    // Set by hand in place of opening a real dialog. While it is true, the back key belongs to the
    // dialog and the pause must stay as it is.
    game::CommonLib_ToastandDialog::isShowingDialogConfirm = true;
    gametest::pressBack();
    h.runFrames(1);
    EXPECT_TRUE(game::runState().isPaused);

    game::CommonLib_ToastandDialog::isShowingDialogConfirm = false;
    gametest::pressBack();
    h.runFrames(1);
    EXPECT_FALSE(game::runState().isPaused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(pauseMenu->activeSelf());

    // Resuming clears the confirm-dialog flag half a second later.
    game::CommonLib_ToastandDialog::isShowingDialogConfirm = true;
    // The game resumed in the frame before, so this is still short of half a second, and the 0.2
    // seconds after it go past. The delay keeps the flag up for a moment after the resume.
    h.runFor(0.4);
    EXPECT_TRUE(game::CommonLib_ToastandDialog::isShowingDialogConfirm);
    h.runFor(0.2);
    EXPECT_FALSE(game::CommonLib_ToastandDialog::isShowingDialogConfirm);
}

// The 3 second wait for the panel runs on scaled time. At a scale of 0.1 it takes 30 real seconds:
// after 29.8 only 2.98 have passed, after 30.2 it is 3.02. Showing the panel also puts the time
// scale back to 1.
TEST_F(RunTest, ARunEndingWhilePausedShowsThePanelAfter30RealSeconds) {
    ms->StartGame();
    ms->showMenuPause(true);
    EventManager::TriggerEvent("StopGame");
    h.runFor(29.8);
    EXPECT_EQ(panel->showCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    h.runFor(0.4);
    EXPECT_EQ(panel->showCount(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// A throw closes canSwampSheep for a second. The checks at 0.95 and 1.05 seconds lie close on both
// sides of its reopening.
TEST_F(RunTest, ASheepThrowBlocksSheepForOneSecond) {
    ms->StartGame();
    EventManager::TriggerEvent("SwampSheep");
    EXPECT_FALSE(game::runState().canSwampSheep);
    h.runFor(0.95);
    EXPECT_FALSE(game::runState().canSwampSheep);
    h.runFor(0.1);
    EXPECT_TRUE(game::runState().canSwampSheep);
}

TEST_F(RunTest, TheFarmDialogIsMadeOnceAndShownOnEveryRequest) {
    ms->onFarmClick();
    GameObject* first = ms->farmDialog();
    ASSERT_NE(first, nullptr);
    // Under the canvas, where the toasts and dialogs it opens are made over it.
    engine::Transform& canvas = GameObject::find("UICanvas")->transform();
    EXPECT_EQ(first->transform().parent(), &canvas);
    // Counted after the first request, so that a second dialog made by the next one would show as
    // an extra child.
    const int children = canvas.childCount();
    // Hidden first, because the second request has to show the same dialog again and not just find
    // it open. That request comes by event, while the first was the button's handler.
    first->setActive(false);
    EventManager::TriggerEvent("ShowFarmDialog");
    EXPECT_EQ(ms->farmDialog(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(canvas.childCount(), children);
}

TEST_F(RunTest, TheLeaderboardButtonSignsInFirstWhenNeeded) {
    services->signInSucceeds = false;
    ms->RankClick();
    EXPECT_EQ(services->signInCount, 1);
    h.runFrames(1);
    EXPECT_EQ(services->leaderboardsShown.size(), 1u);  // shown whatever the sign-in's outcome

    // With the player signed in, the click goes straight to the leaderboard and the number of
    // sign-ins stays at 1.
    services->signedIn = true;
    ms->RankClick();
    EXPECT_EQ(services->signInCount, 1);
    EXPECT_EQ(services->leaderboardsShown, (std::vector<std::string>{"", ""}));
}

// The scene a replay is asked for in, and the scene that must be active afterwards.
struct ReplayCase {
    const char* from;
    const char* to;
};
class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, ReloadsTheLevel) {
    gametest::GameHarness h;
    // Registers empty scenes under the names a replay may load. "level5" is left out on purpose,
    // so a replay of "Start5" cannot go there and has to stay with its own name.
    for (const char* n : {"test", "mytest1", "levelE1", "E1", "Start5"})
        engine::SceneManager::registerBuilder(n, [](engine::Scene&) {});
    h.loadScene(GetParam().from);
    auto& ms = h.createObject("GameManager").addComponent<MainScript>();
    ms.gameReplay();
    // The replay only asks for the scene; the frame carries the change out before the active name
    // is read.
    h.runFrames(1);
    EXPECT_EQ(engine::SceneManager::activeScene().name(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Names, ReplayTest,
                         ::testing::Values(ReplayCase{"mytest1", "test"}, ReplayCase{"levelE1", "levelE1"},
                                           ReplayCase{"E1", "E1"},           // shorter than "level"
                                           ReplayCase{"Start5", "Start5"}),  // "level5" does not exist
                         [](const auto& info) { return std::string(info.param.from); });

}  // namespace

// The run's values outlive scenes (the next level and the menu read what the last run left) but not the
// engine: a new engine starts a fresh run without anyone resetting it.
TEST(RunState, OutlivesScenesButNotTheEngine) {
    {
        // The block bounds the life of the first engine. Inside it the values must survive a scene
        // load; once it closes they must be gone.
        gametest::GameHarness h;
        game::runState().Level_Type = "M";
        game::runState().Level_Number = 4;
        game::runState().sheepPass = 7;
        game::runState().isWin = true;
        h.loadScene("Other", [](engine::Scene&) {});
        h.runFrames(2);
        EXPECT_EQ(game::runState().Level_Type, "M");
        EXPECT_EQ(game::runState().sheepPass, 7);
        EXPECT_TRUE(game::runState().isWin);
    }
    // The plain engine harness is used here and not the game's, so nothing of the game harness can
    // have reset the values.
    engine::testing::Harness fresh;
    // A newly made state supplies the expected code and number, so the test does not repeat their
    // defaults.
    const game::RunState launch;
    EXPECT_EQ(game::runState().Level_Type, launch.Level_Type);
    EXPECT_EQ(game::runState().Level_Number, launch.Level_Number);
    EXPECT_EQ(game::runState().sheepPass, 0);
    EXPECT_FALSE(game::runState().isWin);
    EXPECT_FALSE(game::runState().isPaused);
    EXPECT_TRUE(game::runState().canSwampSheep);
}
