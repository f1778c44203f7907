// The platform screens over a running game: modal (taps that begin on them never reach the UI or the
// game), closed by the back key without the game seeing it, opened once; the leaderboard's runs with
// their dates; and the desktop share (clipboard and folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/GameServices.h"
#include "engine/testing/Harness.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// What the game sees of input each frame.
struct InputProbe : Behaviour {
    int touchFrames = 0, backs = 0;
    void update() override {
        // This counts frames, not touches: a finger held down for three frames adds three.
        if (Input::touchCount() > 0) ++touchFrames;
        if (Input::keyDown(Key::Back)) ++backs;
    }
};

// The tests share one running scene, in which a full-view button and a probe lie under whatever
// screen `games` opens. A leaked tap or key shows up in `clicks`, `touchFrames` or `backs`.
// `games` and `probe` are borrowed pointers, set in SetUp and never freed here.
class PlatformScreens : public ::testing::Test {
protected:
    engine::testing::Harness h;
    DesktopGameServices* games = nullptr;
    InputProbe* probe = nullptr;
    int clicks = 0;

    void SetUp() override {
        // The pointer form of the cast gives null for any other client, so the assertion ends
        // SetUp before `games` is dereferenced.
        games = dynamic_cast<DesktopGameServices*>(&GameServices::current());
        ASSERT_TRUE(games) << "a headless engine uses the desktop client";
        games->activate(false);
        h.loadScene("Screens", [this](Scene&) {
            auto& canvas = uitest::makeCanvas();
            // A Retry button across the whole view, as the results panel lies under the leaderboard.
            auto& retry = uitest::makeElement("Retry", canvas.gameObject(), {720, 1280});
            retry.addComponent<ui::Image>();
            retry.addComponent<ui::Button>().addListener([this] { ++clicks; });
            probe = &GameObject::create("Game").addComponent<InputProbe>();
        });
        h.runFrames(1);
    }
    // The press and the release fall in different frames, so an update runs while the finger is
    // down and the probe can count it. Two more frames run after the release, so late effects land
    // before the caller checks.
    void tap(Vec2 at) {
        Input::pointerDown(at);
        h.runFrames(1);
        Input::pointerUp(at);
        h.runFrames(2);
    }
    // For a view of {0, 0, 720, 1280} this gives {360, 640}, the middle point tapped in the test
    // below.
    static Vec2 centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST_F(PlatformScreens, AnOpenScreenTakesEveryTapAndTheGameResumesOnceItCloses) {
    games->showLeaderboard();
    // The middle, the upper right and the lower left are tried; none may close the screen, which
    // is checked after the loop.
    for (Vec2 at : {Vec2{360, 640}, Vec2{650, 70}, Vec2{20, 1260}}) tap(at);
    EXPECT_EQ(clicks, 0) << "a tap on the screen reached the button under it";
    EXPECT_EQ(probe->touchFrames, 0) << "the game saw a touch meant for the screen";
    EXPECT_TRUE(games->isShowingScreen());

    tap(centre(DesktopGameServices::closeButtonRect()));
    EXPECT_FALSE(games->isShowingScreen());
    EXPECT_EQ(clicks, 0) << "the tap that closed the screen also pressed the button";

    games->showAchievements();
    tap(centre(DesktopGameServices::closeBarRect()));
    EXPECT_FALSE(games->isShowingScreen());

    // The first point of the loop is tapped again with no screen open. The click it now yields
    // shows that the earlier zeros came from the screen and not from a dead button or probe.
    tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(probe->touchFrames, 0);
}

TEST_F(PlatformScreens, TheBackKeyClosesTheScreenAndNothingElseHearsIt) {
    games->showLeaderboard();
    // Both calls come before any frame runs, so the key is already up when the frame starts and
    // the press must still be noticed.
    Input::keyPress(Key::Back);
    Input::keyRelease(Key::Back);
    h.runFrames(2);
    EXPECT_FALSE(games->isShowingScreen());
    EXPECT_EQ(probe->backs, 0);
    Input::keyPress(Key::Back);
    Input::keyRelease(Key::Back);
    h.runFrames(2);
    EXPECT_EQ(probe->backs, 1) << "with no screen open the back key is the game's";
}

TEST_F(PlatformScreens, ASecondRequestWhileOpenDoesNotOpenItAgain) {
    // Clearing the log keeps messages from earlier setup out of the counts below.
    Log::clear();
    games->showLeaderboard("board-a");
    games->showLeaderboard("board-b");
    games->showAchievements();
    EXPECT_EQ(games->screen(), DesktopGameServices::Screen::Leaderboard);
    EXPECT_EQ(Log::count("leaderboard screen opened"), 1);
    EXPECT_EQ(Log::count("achievements screen opened"), 0);
    // The first call closes the screen, so the second finds nothing to close and must report the
    // key as unused.
    games->handleBack();
    EXPECT_FALSE(games->handleBack()) << "a closed screen leaves the key alone";
}

TEST_F(PlatformScreens, TheCloseButtonsStayClearOfTheScreenCorners) {
    // The game keeps its pause and menu buttons in the top corners of the view.
    for (Rect r : {DesktopGameServices::closeButtonRect(), DesktopGameServices::closeBarRect()}) {
        // Top edges start at 150 or lower down the view, and bottom edges end by 1280 - 120 =
        // 1160.
        EXPECT_GE(r.y, 150.0f);
        EXPECT_LE(r.y + r.height, 1280.0f - 120.0f);
    }
}

// The zone is fixed for the date lines; the process's own is put back afterwards.
class FixedZone {
public:
    explicit FixedZone(const char* tz) {
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned. The comma puts both assignments under the `if`, and `had_` tells a TZ set to
        // empty text from one that was not set.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FixedZone() {
        if (had_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps its own zone state, so it has to reread TZ after the variable is
        // restored.
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST_F(PlatformScreens, TheLeaderboardListsTheBestRunsWithTheirDates) {
    // This must precede the date building and the date lines, so that 14:05 goes in and comes out
    // in the same zone.
    FixedZone utc("UTC");
    games->signIn(nullptr);
    h.runFrames(1);
    const int64_t jan3 = DateTime::fromParts(2026, 1, 3, 14, 5)->unixTime();
    struct Run {
        int64_t score, at;
    };
    // Scores arrive as 4, 9, 6 and are expected back as 9, 6, 4, so a list left in reporting order
    // would fail.
    for (Run run : {Run{4, jan3}, Run{9, jan3 + 86400 * 40}, Run{6, jan3 + 60}}) {
        // reportScore takes no time argument, so each run's moment is supplied through the clock.
        // `at` is captured by value because `run` is gone after its pass of the loop.
        DateTime::setClock([at = run.at] { return DateTime::fromUnixTime(at); });
        games->reportScore(run.score, "sheep", nullptr);
    }
    // The test clock is dropped before the next frame, so the dates must already have been taken
    // during reportScore.
    DateTime::setClock(nullptr);
    h.runFrames(1);
    games->showLeaderboard("sheep");
    const auto& rows = games->screenEntries();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].score, 9);
    // Forty days after 3 January: 28 reach 31 January and the other 12 reach 12 February, at the
    // same time of day.
    EXPECT_EQ(DesktopGameServices::dateLine(rows[0].reportedAt), "12 Feb 2026, 14:05");
    EXPECT_EQ(DesktopGameServices::dateLine(rows[1].reportedAt), "3 Jan 2026, 14:06");
    EXPECT_EQ(DesktopGameServices::dateLine(rows[2].reportedAt), "3 Jan 2026, 14:05");
}

TEST(DesktopShare, AShareChooserPutsTheMessageAndPathOnTheClipboardAndOpensTheFolder) {
    engine::testing::Harness h;
    auto opener = std::make_unique<FakeUrlOpener>();
    // The reference is taken before ownership moves to UrlOpener. Moving the unique_ptr leaves the
    // object where it is, so `urls` stays usable while that opener is installed.
    FakeUrlOpener& urls = *opener;
    UrlOpener::install(std::move(opener));
    const std::string file = (h.dataDir() / "screenshot.png").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is shared.
    std::ofstream(file) << "png";

    DesktopAndroidBridge bridge;
    Intent send;
    send.setAction(Intent::ACTION_SEND).putExtra(Intent::EXTRA_STREAM, Uri::parse(file)).setType("image/png");
    send.putExtra(Intent::EXTRA_SUBJECT, "Beat me").putExtra(Intent::EXTRA_TEXT, "I passed 12 sheep");
    bridge.startActivity(send);  // a bare send is no share on the desktop
    EXPECT_TRUE(urls.foldersOpened.empty());

    ASSERT_TRUE(bridge.startActivity(Intent::createChooser(send, "Share your high score")));
    // Subject, text and file path are joined in that order with a blank line between them.
    EXPECT_EQ(Clipboard::text(), "Beat me\n\nI passed 12 sheep\n\n" + file);
    ASSERT_EQ(urls.foldersOpened.size(), 1u);
    EXPECT_EQ(urls.foldersOpened[0], h.dataDir());
    EXPECT_TRUE(urls.opened.empty()) << "the folder is never handed over as a link";
}

TEST(DesktopShare, OnlyAnExistingFolderIsOpened) {
    engine::testing::Harness h;
    FakeUrlOpener urls;
    std::ofstream(h.dataDir() / "file.txt") << "x";
    // One path for each refusal: a regular file, an absolute path with nothing there, and a
    // relative path.
    for (std::filesystem::path p :
         {h.dataDir() / "file.txt", h.dataDir() / "missing", std::filesystem::path("relative")})
        EXPECT_FALSE(urls.openFolder(p)) << p;
    EXPECT_TRUE(urls.openFolder(h.dataDir()));
    // The same folder was accepted by openFolder just above, so the refusal here is about the link
    // form and not about the path.
    EXPECT_FALSE(urls.open("file://" + h.dataDir().string())) << "file: links stay refused";
}

}  // namespace
