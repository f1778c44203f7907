// The ranking dialog on its real template, the not-connected prompt and the two leaderboard buttons,
// against the scriptable game-services client.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "ServicesTestUtil.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Config.h"
#include "engine/platform/FakeGameServices.h"
#include "engine/ui/Button.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/Sevice.h"
#include "game/services/DialogRanking.h"
#include "game/services/OpenLeaderboard.h"
#include "game/services/PostScore.h"
#include "game/services/ServiceDialogs.h"

using engine::GameObject;
using game::DialogRanking;

namespace {

// Drives the ranking dialog, the sign-in prompt and the two leaderboard buttons, and judges them
// by the calls that reach a fake services client. The fixture installs the fake before it builds
// the scene and keeps a pointer to it, so a test can set how the client answers before a press and
// read the recorded calls afterwards. Dialogs are given a frame to appear before they are
// inspected, and closing ones more than half a second to go away.
class RankingTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    engine::FakeGameServices* services = nullptr;

    void SetUp() override {
        auto fake = std::make_unique<engine::FakeGameServices>();
        // The pointer is taken before the move hands ownership to GameServices, so it is valid
        // only while this client stays installed.
        services = fake.get();
        engine::GameServices::install(std::move(fake));
        gametest::servicesScene(h);
    }
    DialogRanking* open() {
        GameObject* go = DialogRanking::show();
        h.runFrames(1);
        return go ? go->getComponent<DialogRanking>() : nullptr;
    }
    // Gives null when no confirm dialog is on the canvas, so a test can also use it to prove that
    // nothing was asked. With several it takes the last one found.
    static game::DialogConfirmControl* prompt() {
        auto found = gametest::onCanvas("DialogConfirm");
        return found.empty() ? nullptr : found.back()->getComponent<game::DialogConfirmControl>();
    }
};

TEST_F(RankingTest, SignedInEachBoardButtonOpensARealBoardOfItsOwn) {
    // Hard is left out on purpose: its button has to fall back to the main board id.
    engine::Config::set("gameServices.boards", {{"easy", "board-easy"}, {"medium", "board-medium"}});
    DialogRanking* d = open();
    ASSERT_TRUE(d);
    // Set directly instead of through a sign-in, so signInCount must still be 0 at the end.
    services->signedIn = true;
    d->showLevelEasy();
    d->showLevelMedium();
    d->showLevelHard();
    d->showAchievement();
    const std::string main = engine::Config::getString("gameServices.leaderboardId");
    ASSERT_FALSE(main.empty());
    // Without a board of its own a button opens the one the runs are reported to.
    EXPECT_EQ(services->leaderboardsShown, (std::vector<std::string>{"board-easy", "board-medium", main}));
    EXPECT_EQ(services->achievementsShown, 1);
    EXPECT_EQ(services->signInCount, 0);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(RankingTest, FromAFreshMenuTheDialogActivatesTheClientFirst) {
    // No level has run, so nothing has activated the client yet.
    ASSERT_FALSE(services->activated);
    // Goes through the menu's component rather than open(), because activating the client is
    // checked on that path.
    GameObject::find("Hub")->addComponent<game::ServiceDialogs>().ShowRanking();
    h.runFrames(1);
    EXPECT_TRUE(services->activated);
    EXPECT_EQ(gametest::onCanvas("DialogRanking").size(), 1u);
}

struct PromptCase {
    const char* name;
    bool answerOk;
    bool signInSucceeds;
    int signIns;
    const char* toast;
    // GoogleTest finds this by argument lookup and prints the case name in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }
};

class NotConnectedPrompt : public RankingTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(NotConnectedPrompt, AsksFirstAndTellsHowTheSignInWent) {
    const PromptCase& c = GetParam();
    DialogRanking* d = open();
    ASSERT_TRUE(d);
    // Has to be set before the prompt is answered, since the answer starts the sign-in.
    services->signInSucceeds = c.signInSucceeds;
    d->showLevelHard();
    h.runFrames(1);
    game::DialogConfirmControl* p = prompt();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mess->text(), "You are not signed in to Google Play Games. Sign in first?");
    EXPECT_EQ(p->title->text(), "Sign in") << "the prompt carries a title";
    EXPECT_FALSE(p->close->activeSelf());
    EXPECT_TRUE(services->leaderboardsShown.empty());
    if (c.answerOk) p->onConfirmPostYes();
    else p->onConfirmPostNo();
    h.runFrames(3);
    EXPECT_EQ(services->signInCount, c.signIns);
    // An empty toast in the case means that no toast at all may appear, so it becomes an empty
    // list and not a list with one empty string.
    std::string toast = c.toast;
    EXPECT_EQ(gametest::toasts(),
              toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{toast});
    EXPECT_TRUE(services->leaderboardsShown.empty()) << "the board waits for the next press";
}

// A refused sign-in still counts as one attempt. The "No" case would succeed if it tried, so its
// count of 0 can only come from the answer.
INSTANTIATE_TEST_SUITE_P(Prompt, NotConnectedPrompt,
                         ::testing::Values(PromptCase{"OkAndSignedIn", true, true, 1, "Signed in"},
                                           PromptCase{"OkButRefused", true, false, 1, "Could not sign in"},
                                           PromptCase{"No", false, true, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankingTest, AchievementsAskForASignInToo) {
    DialogRanking* d = open();
    d->showAchievement();
    h.runFrames(1);
    EXPECT_TRUE(prompt());
    EXPECT_EQ(services->achievementsShown, 0);
}

// Reads the back key each frame as the exit prompt does: created after the dialog, it runs after it.
struct BackProbe : engine::Behaviour {
    int seen = 0;
    void update() override {
        // Counts a back key only if the flag is already down in the same frame. A dialog that
        // cleared the flag while handling the key would make this 1.
        if (engine::Input::keyDown(engine::Key::Back) && !game::Sevice::isDialogRateShow) ++seen;
    }
};

TEST_F(RankingTest, WhileOpenTheExitPromptIgnoresTheBackKeyWhichClosesTheDialog) {
    DialogRanking* d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(game::Sevice::isDialogRateShow);
    auto& probe = h.createObject("ExitPrompt").addComponent<BackProbe>();
    gametest::pressBack();
    h.runFrames(2);
    EXPECT_EQ(probe.seen, 0);
    EXPECT_FALSE(game::Sevice::isDialogRateShow);
    h.runFor(0.6);
    EXPECT_TRUE(gametest::onCanvas("DialogRanking").empty());
}

TEST_F(RankingTest, CloseClickHidesAKeptDialogAndFreesTheBackKey) {
    DialogRanking* d = open();
    // With canDestroy off, closing only deactivates the object, which is why d may still be read
    // after the wait.
    d->canDestroy = false;
    d->CloseClick();
    EXPECT_FALSE(game::Sevice::isDialogRateShow);
    h.runFor(0.6);
    EXPECT_FALSE(d->gameObject().activeSelf());
    EXPECT_FALSE(d->gameObject().isDestroyRequested());
}

TEST_F(RankingTest, OpenLeaderboardShowsEveryBoardWithoutASignInCheck) {
    auto& go = h.createObject("BtnBoards");
    auto& button = go.addComponent<engine::ui::Button>();
    go.addComponent<game::OpenLeaderboard>();
    // No frame runs between adding the component and this press, so the click handler must already
    // be attached when addComponent returns.
    button.press();
    EXPECT_EQ(services->leaderboardsShown, std::vector<std::string>{""});
    EXPECT_EQ(services->signInCount, 0);
}

TEST_F(RankingTest, PostScoreReportsWhenSignedInAndOtherwiseOnlySignsIn) {
    auto& go = h.createObject("BtnPost");
    auto& button = go.addComponent<engine::ui::Button>();
    go.addComponent<game::PostScore>().score = 25;
    button.press();
    h.runFrames(1);
    EXPECT_EQ(services->signInCount, 1);
    EXPECT_TRUE(services->reports.empty()) << "the score is dropped while signing in";
    ASSERT_TRUE(services->signedIn);
    // The fake records a report even when it fails, so the second press still leaves one entry,
    // and the failure shows in the log.
    services->reportSucceeds = false;
    button.press();
    h.runFrames(1);
    ASSERT_EQ(services->reports.size(), 1u);
    EXPECT_EQ(services->reports[0].score, 25);
    EXPECT_EQ(services->reports[0].board, engine::Config::getString("gameServices.leaderboardId"));
    EXPECT_TRUE(engine::Log::contains("Update Score Fail"));
    EXPECT_TRUE(gametest::toasts().empty()) << "the outcome goes to the log only";
}

}  // namespace
