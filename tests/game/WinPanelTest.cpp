// The results panel: count and best-score texts, the "Win" sound, the leaderboard report with sign-in,
// the leaderboard button, the entry and exit animations, and the grey star.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "ActorsTestUtil.h"
#include "GameHarness.h"
#include "engine/audio/AudioManager.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/platform/Config.h"
#include "engine/platform/FakeGameServices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "game/level/StarWinPanelChange.h"
#include "game/level/WinPanel.h"

using engine::GameObject;
using game::MainScript;
using game::WinPanel;

namespace {

// Matches whole entries, "play:" plus the name, and counts from the last clearHistory(), which
// SetUp calls once the scene is loaded.
int played(const std::string& sound) {
    const auto& h = engine::AudioManager::history();
    return int(std::count(h.begin(), h.end(), "play:" + sound));
}

// The text of every toast on the canvas, in order.
std::vector<std::string> toasts() {
    // Without a canvas the list is empty, the same as with no toast. Children are picked by
    // "Toast" anywhere in the name, which also takes instantiated copies, and one without a
    // "BG/Text" child is passed over.
    std::vector<std::string> out;
    GameObject* canvas = GameObject::find("UICanvas");
    if (!canvas) return out;
    for (int i = 0; i < canvas->transform().childCount(); ++i) {
        auto& go = canvas->transform().child(i)->gameObject();
        if (go.name().find("Toast") == std::string::npos) continue;
        if (auto* t = go.transform().find("BG/Text"))
            out.push_back(t->gameObject().getComponent<engine::ui::Text>()->text());
    }
    return out;
}

class WinPanelTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    engine::FakeGameServices* services = nullptr;
    WinPanel* panel = nullptr;
    engine::ui::Text* sheepText = nullptr;
    engine::ui::Text* bestText = nullptr;

    // The fake is installed before the scene loads, so the panel finds it from its first call.
    // install() takes ownership, and the raw pointer kept beforehand is how the tests steer the
    // fake and read its records.
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeGameServices>();
        services = fake.get();
        engine::GameServices::install(std::move(fake));
        h.loadScene("E1", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            auto& canvas = GameObject::create("UICanvas");
            auto& go = GameObject::create("WinPanel", &canvas.transform());
            // The panel starts closed, as Show() is what activates it, and its texts are wired
            // before any test opens it.
            go.setActive(false);
            panel = &go.addComponent<WinPanel>();
            sheepText = &GameObject::create("Sheep", &go.transform()).addComponent<engine::ui::Text>();
            bestText = &GameObject::create("Best", &go.transform()).addComponent<engine::ui::Text>();
            panel->txtSheep = sheepText;
            panel->txtBest = bestText;
        });
        h.runFrames(1);
        engine::AudioManager::clearHistory();
        // One report per run here; the family boards have a test of their own.
        engine::Config::set("gameServices.boards", nlohmann::json::object());
    }
    void texts() { h.runFrames(1); }  // toasts write their text on their first frame
};

// -1 stands for an absent key in both best fields, which keeps "nothing stored" apart from a
// stored 0.
struct OpeningCase {
    const char* name;
    int storedBest;  // -1: fresh install
    int pass;
    const char* bestLine;
    bool win;
    int bestAfter;  // -1: still absent
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }
};

class WinPanelOpening : public WinPanelTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(WinPanelOpening, ShowsTheCountTheBestLineAndPlaysWinOnlyForANewBest) {
    const OpeningCase& c = GetParam();
    // For -1 nothing is written, so the panel meets a truly missing key and not a stored -1.
    if (c.storedBest >= 0) game::Progress::saveInt(game::StoreKeys::BEST, c.storedBest);
    game::runState().sheepPass = c.pass;
    // Already signed in, so the report goes out within Show() and can be checked without running a
    // frame.
    services->signedIn = true;
    panel->Show();
    EXPECT_EQ(sheepText->text(), std::to_string(c.pass));
    EXPECT_EQ(bestText->text(), c.bestLine);
    EXPECT_EQ(played("Win"), c.win ? 1 : 0);
    // Read with -1 as the default, so a missing key shows as -1. In FirstRunWithNoSheep the count
    // 0 is no new best and nothing may be written.
    EXPECT_EQ(game::Progress::loadInt(game::StoreKeys::BEST, -1), c.bestAfter);
    // The count is reported whether or not it is a new best.
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].score, c.pass);
    EXPECT_FALSE(services->reports[0].board.empty());
}

// The best must be beaten, not just reached: 5 against 5 keeps "Best Score" and stays silent, 7
// against 3 changes line, sound and store. A fresh install counts as 0, so 1 is already a new
// best.
INSTANTIATE_TEST_SUITE_P(
    Runs, WinPanelOpening,
    ::testing::Values(OpeningCase{"FirstRunWithNoSheep", -1, 0, "Best Score: 0", false, -1},
                      OpeningCase{"EqualToTheBest", 5, 5, "Best Score: 5", false, 5},
                      OpeningCase{"BelowTheBest", 5, 2, "Best Score: 5", false, 5},
                      OpeningCase{"NewBest", 3, 7, "New Best Score: 7", true, 7},
                      OpeningCase{"FirstRunWithSheep", -1, 1, "New Best Score: 1", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinPanelTest, SignedOutTheBestIsStoredBeforeTheSignInAndTheReportFollowsIt) {
    game::runState().sheepPass = 4;
    // The fake now keeps its answers until releaseCallbacks(), which lets the test look at the
    // state while the sign-in is still pending.
    services->holdCallbacks = true;
    panel->Show();
    EXPECT_EQ(game::Progress::loadInt(game::StoreKeys::BEST, 0), 4);
    EXPECT_EQ(services->signInCount, 1);
    EXPECT_TRUE(services->reports.empty());
    // This first release answers the sign-in, and the report is sent from that answer. The second
    // release below answers the report itself, and the frame after it would give a toast its text
    // if one had been made.
    services->releaseCallbacks();
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].score, 4);
    services->releaseCallbacks();
    texts();
    EXPECT_TRUE(toasts().empty());
}

TEST_F(WinPanelTest, AFailedSignInStillReportsAndTheFailedReportShowsAToast) {
    game::runState().sheepPass = 2;
    // The fake records a report even when it fails, so one entry together with the toast means
    // "tried and refused".
    services->signInSucceeds = false;
    panel->Show();
    // Gives the sign-in answer, the report's answer and the toast's first frame time to follow one
    // another.
    h.runFrames(3);
    EXPECT_EQ(services->signInCount, 1);
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].score, 2);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Could not send your score"});
    EXPECT_EQ(game::Progress::loadInt(game::StoreKeys::BEST, 0), 2);
}

TEST_F(WinPanelTest, OpeningTwiceForTheSameRunReportsTheSameCountTwice) {
    game::runState().sheepPass = 3;
    services->signedIn = true;
    panel->Show();
    h.runFrames(1);
    // Closes the panel at once, without the exit animation of Hide(), so the second Show() starts
    // from an inactive object.
    panel->gameObject().setActive(false);
    panel->Show();
    ASSERT_EQ(services->reports.size(), 2u);
    EXPECT_EQ(services->reports[1].score, 3);
    EXPECT_EQ(bestText->text(), "Best Score: 3");  // the first opening stored it
}

TEST_F(WinPanelTest, EntersFromScale2To1In0Point6SecondsAndHidesToNothingIn0Point3) {
    game::runState().sheepPass = 0;
    panel->Show();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 2);
    // Half of the 0.6 s has passed, so a linear run from 2 to 1 stands at 1.5. The next 0.35 s
    // bring the total to 0.65, just past the end.
    h.runFor(0.3);
    EXPECT_NEAR(panel->transform().localScale().x, 1.5f, 0.05f);  // linear
    h.runFor(0.35);
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1);
    panel->Hide();
    // At 0.2 s of 0.3 the panel must still be active, or the exit could not be seen; at 0.35 s it
    // is scaled to 0 and switched off.
    h.runFor(0.2);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    h.runFor(0.15);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0);
}

TEST_F(WinPanelTest, TheButtonsRaiseTheirEventsAndTheBoardNeedsASignedInPlayer) {
    // Each event has a counter of its own on the same object, so a button that raised the wrong
    // event would show in the other count.
    auto& counters = h.createObject("Counters");
    auto& retry = counters.addComponent<gametest::EventCounter>();
    retry.listen("StartGame");
    auto& farm = counters.addComponent<gametest::EventCounter>();
    farm.listen("ShowFarmDialog");
    panel->RetryClick();
    panel->onFramCLick();
    EXPECT_EQ(retry.count, 1);
    EXPECT_EQ(farm.count, 1);
    EXPECT_EQ(retry.lastSender.get(), &panel->gameObject());

    // Signed out, this button shows a toast and starts no sign-in, unlike Show(), which asks for
    // one.
    panel->RankClick();
    texts();
    EXPECT_EQ(services->signInCount, 0);
    EXPECT_TRUE(services->leaderboardsShown.empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"Sign in to see the leaderboard"});
    services->signedIn = true;
    panel->RankClick();
    // Every board, as the level's own leaderboard button: not the one board the run is reported to.
    EXPECT_EQ(services->leaderboardsShown, std::vector<std::string>{""});
}

TEST_F(WinPanelTest, TheStarTurnsIntoTheGreyStarOnlyWhenOneIsSet) {
    auto& go = h.createObject("Star");
    auto& image = go.addComponent<engine::ui::Image>();
    auto& change = go.addComponent<game::StarWinPanelChange>();
    // With no star set the call must change nothing: tinting alone would leave a grey image
    // without its sprite.
    change.change();
    EXPECT_FALSE(image.sprite);
    EXPECT_EQ(image.color(), engine::Color::white());
    // Any loadable sprite serves here, since the test compares the pointer and not the picture.
    engine::Sprite* star = engine::Resources::load<engine::Sprite>("art/ball");
    ASSERT_TRUE(star);
    change.star = star;
    change.change();
    EXPECT_EQ(image.sprite.get(), star);
    EXPECT_EQ(image.color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// The main board keeps every run; a run of an E, M or H level also goes to the board the ranking
// dialog's Easy, Medium or Hard button opens.
TEST_F(WinPanelTest, ARunGoesToTheMainBoardAndToItsFamilysBoard) {
    // Replaces the empty map from SetUp, so that a family can have a board of its own.
    engine::Config::set("gameServices.boards",
                        {{"easy", "b-easy"}, {"medium", "b-medium"}, {"hard", "b-hard"}});
    // The main board's id is read from the configuration, so the test holds whatever id is set
    // there.
    const std::string main = engine::Config::getString("gameServices.leaderboardId");
    struct Case {
        const char* code;
        std::vector<std::string> boards;
    };
    // The order matters, because whole vectors are compared: the main board first, then the
    // family's. Start and TR have no entry in the map and report once.
    for (const Case& c : {Case{"E", {main, "b-easy"}}, Case{"M", {main, "b-medium"}},
                          Case{"H", {main, "b-hard"}}, Case{"Start", {main}}, Case{"TR", {main}}}) {
        SCOPED_TRACE(c.code);
        // Each case closes the panel and drops the earlier reports, so Show() opens it anew and
        // the list holds this run alone.
        panel->gameObject().setActive(false);
        services->reports.clear();
        services->signedIn = true;
        game::runState().Level_Type = c.code;
        game::runState().sheepPass = 6;
        panel->Show();
        std::vector<std::string> boards;
        for (const auto& r : services->reports) {
            boards.push_back(r.board);
            EXPECT_EQ(r.score, 6);
        }
        EXPECT_EQ(boards, c.boards);
    }
}

}  // namespace
