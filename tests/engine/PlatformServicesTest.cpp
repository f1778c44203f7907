// The desktop ad network and game-services client, headless, and their scriptable fakes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/FakeAdNetwork.h"
#include "engine/platform/FakeGameServices.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Sqlite.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
// Counts what the platform screens draw.
class RecordingRenderer : public Renderer {
public:
    // The texture, geometry and clip overrides do nothing, so a test that looks at rects or lines
    // learns only about filled rectangles and lines.
    void drawTexture(const Texture&, const Rect&, const Rect&, float, Vec2, Color, bool, bool) override {}
    void drawGeometry(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void fillRect(const Rect& r, Color) override { rects.push_back(r); }
    void drawLine(Vec2, Vec2, Color) override { ++lines; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    // Kept in draw order and not cleared between draws: a test that draws twice into one recorder
    // sees both results added up.
    std::vector<Rect> rects;
    int lines = 0;
};

// Turns the four video events into one list of strings, so that a single comparison checks which
// events came, how often and in what order. The handlers capture this, so the log must stay where
// it is for as long as the video can still raise events.
struct VideoLog {
    std::vector<std::string> events;
    void attach(RewardedVideo& v) {
        v.onAdLoaded.add([this] { events.push_back("loaded"); });
        v.onAdFailedToLoad.add([this](const std::string& m) { events.push_back("failed:" + m); });
        v.onAdRewarded.add([this](const std::string&, double) { events.push_back("rewarded"); });
        v.onAdClosed.add([this] { events.push_back("closed"); });
    }
};

// Feeds time to the network in frame-sized updates. The 1e-9 slack absorbs rounding in t: ten
// additions of 0.1 give 0.9999999999999999, so a plain t < 1.0 would run an eleventh update and
// push the clock past the moment a test wants to look at.
void step(AdNetwork& n, double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) n.update(dt);
}
}  // namespace

TEST(DesktopAdNetwork, ABannerNobodyHoldsOrSeesIsDropped) {
    DesktopAdNetwork ads;
    ads.initialize("app");
    auto kept = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    auto dropped = ads.createBanner("unit", AdSize::Banner, AdPosition::Bottom);
    // Watches the banner without owning it, so that after the reset below only the network could
    // keep it alive.
    std::weak_ptr<BannerView> watch = dropped;
    dropped.reset();
    // The banner may outlive the reset; the test asks only that it is gone after the next update.
    ads.update(0.1);
    EXPECT_TRUE(watch.expired()) << "the network still holds a banner nobody can see or reach";
    EXPECT_TRUE(kept) << "a held banner stays";
}

TEST(DesktopAdNetwork, RewardedVideoReportsRewardThenCloseOnTap) {
    DesktopAdSettings s;
    s.loadSeconds = 0.5;
    s.videoSeconds = 2;
    DesktopAdNetwork ads(s);
    ads.initialize("app");
    VideoLog log;
    auto& video = ads.rewardedVideo();
    log.attach(video);
    video.loadAd({}, "unit");
    video.loadAd({}, "unit");  // a second load while one is under way changes nothing
    EXPECT_FALSE(video.isLoaded());
    // Five updates of 0.1 s add up to loadSeconds, so the load completes within this call and not
    // before it.
    step(ads, 0.5);
    EXPECT_TRUE(video.isLoaded());
    // Both loadAd calls together count as one load.
    EXPECT_EQ(ads.videoLoadCount(), 1);
    video.show();
    EXPECT_TRUE(ads.isShowingFullScreen());
    // Showing uses the loaded ad up: another show needs another loadAd.
    EXPECT_FALSE(video.isLoaded());
    step(ads, 1.0);
    // One of the two seconds has played, so there is no reward yet.
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
    // Taps outside the close button are swallowed by the video.
    EXPECT_TRUE(ads.handleTap({360, 640}));
    step(ads, 1.0);
    // The second half brings the video to its 2 s. The reward comes from elapsed time alone, while
    // the close still waits for a tap.
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "rewarded"}));
    RecordingRenderer r;
    ads.draw(r);
    EXPECT_FALSE(r.rects.empty());
    EXPECT_EQ(ads.videoCountdownText(), "Reward earned!");
    Rect c = DesktopAdNetwork::closeButtonRect();
    EXPECT_TRUE(ads.handleTap({c.x + c.width / 2, c.y + c.height / 2}));
    // There is no update between the tap and this check, so the close is reported from inside
    // handleTap, unlike load results, which wait for an update.
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "rewarded", "closed"}));
    EXPECT_FALSE(ads.isShowingFullScreen());
    // With nothing on screen a tap is not consumed and stays available to whatever lies
    // underneath.
    EXPECT_FALSE(ads.handleTap({360, 640}));
}

TEST(DesktopAdNetwork, ClosingEarlyGivesNoRewardAndAutoCloseEndsTheEndCard) {
    DesktopAdSettings s;
    s.loadSeconds = 0.1;
    s.videoSeconds = 2;
    s.autoCloseSeconds = 1;
    // This test does not call initialize(); loading and showing work here without it.
    DesktopAdNetwork ads(s);
    VideoLog log;
    log.attach(ads.rewardedVideo());
    ads.rewardedVideo().loadAd({}, "unit");
    step(ads, 0.1);
    ads.rewardedVideo().show();
    step(ads, 0.5);
    // 1.5 s are left of the 2 s and the text says 2: it shows whole seconds and does not round
    // this down to 1.
    EXPECT_EQ(ads.videoCountdownText(), "Reward in 2 s");
    Rect c = DesktopAdNetwork::closeButtonRect();
    ads.handleTap({c.x + 1, c.y + 1});
    EXPECT_EQ(ads.videoCountdownText(), "");
    // Closed after 0.5 s of 2 s, so "closed" arrives with no "rewarded" before it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "closed"}));

    ads.rewardedVideo().loadAd({}, "unit");
    step(ads, 0.1);
    ads.rewardedVideo().show();
    // 2 s of video plus 1 s of autoCloseSeconds: the end card closes by itself at the end of this
    // call, with no tap.
    step(ads, 3.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "closed", "loaded", "rewarded", "closed"}));
}

// A desktop has no banner fill: a full fill rate still leaves the strip away unless the developer's
// stand-in banners are on (--fake-ads), while the video fills as before.
TEST(DesktopAdNetwork, BannersFillOnlyWithTheStandInOnAndTheVideoStillFills) {
    for (bool standIn : {false, true}) {
        SCOPED_TRACE(standIn ? "stand-in banners" : "no banner fill");
        DesktopAdSettings s;
        // With no delay a load is answered by the next update, however short that update is.
        s.loadSeconds = 0;
        s.bannerFill = standIn;
        DesktopAdNetwork ads(s);
        std::vector<std::string> events;
        auto banner = ads.createBanner("banner", AdSize::Banner, AdPosition::Bottom);
        banner->onAdLoaded.add([&] { events.push_back("loaded"); });
        banner->onAdFailedToLoad.add([&](const std::string& m) { events.push_back("failed:" + m); });
        banner->show();
        banner->loadAd({});
        // The video loads under the same settings in both rounds, which shows that bannerFill
        // governs banners alone.
        ads.rewardedVideo().loadAd({}, "unit");
        ads.update(0.016);
        EXPECT_EQ(events, std::vector<std::string>{standIn ? "loaded" : "failed:No fill"});
        EXPECT_TRUE(ads.rewardedVideo().isLoaded());
        RecordingRenderer r;
        ads.draw(r);
        // The video is loaded but not shown, so any rectangle drawn here belongs to the banner.
        EXPECT_EQ(r.rects.empty(), !standIn);
    }
}

TEST(DesktopAdNetwork, FillRateDecidesLoadsAndBannersDrawOnlyWhenLoadedAndShown) {
    DesktopAdSettings s;
    s.loadSeconds = 0;
    s.fillRate = 0;
    // Banners are allowed to fill here, so the failure below is down to the fill rate of 0 alone.
    s.bannerFill = true;
    DesktopAdNetwork ads(s);
    std::vector<std::string> events;
    auto banner = ads.createBanner("banner", AdSize::Banner, AdPosition::Top);
    banner->onAdLoaded.add([&] { events.push_back("loaded"); });
    banner->onAdFailedToLoad.add([&](const std::string& m) { events.push_back("failed:" + m); });
    banner->show();
    banner->loadAd({});
    EXPECT_TRUE(events.empty());  // never inside the call
    ads.update(0.016);
    EXPECT_EQ(events, std::vector<std::string>{"failed:No fill"});
    RecordingRenderer r;
    ads.draw(r);
    EXPECT_TRUE(r.rects.empty());

    // The new rate applies to loads asked for from now on; the same banner can be loaded again
    // after a failure.
    ads.setFillRate(1);
    banner->loadAd({});
    ads.update(0.016);
    EXPECT_EQ(events.back(), "loaded");
    ads.draw(r);
    ASSERT_FALSE(r.rects.empty());
    // The recorder is reused, but the first draw left it empty, so rects[0] is the first thing the
    // banner draws.
    EXPECT_EQ(r.rects[0], DesktopAdNetwork::bannerRect(AdPosition::Top));
    EXPECT_EQ(r.rects[0].y, 0);

    // About half the loads fill at a rate of 0.5, and the same seed gives the same outcomes.
    auto outcomes = [](uint64_t seed) {
        DesktopAdSettings s2;
        s2.loadSeconds = 0;
        s2.fillRate = 0.5;
        s2.seed = seed;
        DesktopAdNetwork n(s2);
        std::string out;
        for (int i = 0; i < 200; ++i) {
            n.rewardedVideo().loadAd({}, "unit");
            // loadSeconds is 0, so this one update settles the load as filled or failed, and each
            // round yields exactly one character.
            n.update(0.01);
            out += n.rewardedVideo().isLoaded() ? '1' : '0';
            // Shows and closes a filled video so that the next round starts with none loaded;
            // otherwise isLoaded() could report this round's ad again.
            if (n.rewardedVideo().isLoaded()) {
                n.rewardedVideo().show();
                n.handleTap(
                    {DesktopAdNetwork::closeButtonRect().x + 1, DesktopAdNetwork::closeButtonRect().y + 1});
            }
        }
        return out;
    };
    auto a = outcomes(3);
    EXPECT_EQ(a, outcomes(3));
    auto filled = std::count(a.begin(), a.end(), '1');
    // 200 loads at 0.5 average 100 fills with a standard deviation of about 7, so the bounds of 60
    // and 140 lie more than five deviations out. The seed is fixed, so the count is the same on
    // every run.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST(DesktopAdNetwork, EngineDrivesTheNetworkOnRealTime) {
    engine::testing::Harness h;
    auto& ads = AdNetwork::current();
    // The harness is expected to have put the desktop network in place; the pointer form of the
    // cast gives null, and so a clear failure, if it is another one.
    ASSERT_NE(dynamic_cast<DesktopAdNetwork*>(&ads), nullptr);
    VideoLog log;
    log.attach(ads.rewardedVideo());
    ads.rewardedVideo().loadAd({}, "unit");
    // Nothing here calls update() on the network: the engine's frames do. The default load time
    // must fall after 0.3 s and by about 0.6 s for both checks to hold.
    h.runFor(0.3);
    EXPECT_TRUE(log.events.empty());
    h.runFor(0.3);
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
}

TEST(FakeAdNetwork, ScriptedOutcomesArriveAtTheNextFrame) {
    engine::testing::Harness h;
    // Installed after the harness is up and before current() is read, so that the reference below
    // is to the fake.
    AdNetwork::install(std::make_unique<FakeAdNetwork>());
    auto& fake = dynamic_cast<FakeAdNetwork&>(AdNetwork::current());
    VideoLog log;
    log.attach(fake.rewardedVideo());
    fake.rewardedVideo().loadAd({}, "rewarded-unit");
    fake.completeVideoLoad(true);
    EXPECT_TRUE(log.events.empty());
    h.runFrames(1);
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
    fake.rewardedVideo().show();
    // Finish and close are both scripted before a single frame, which must deliver them in that
    // order.
    fake.finishVideo();
    fake.closeVideo();
    h.runFrames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "rewarded", "closed"}));
    EXPECT_EQ(fake.video.lastUnit, "rewarded-unit");

    auto banner = fake.createBanner("b", AdSize::Banner, AdPosition::Top);
    int failed = 0;
    banner->onAdFailedToLoad.add([&](const std::string&) { ++failed; });
    banner->loadAd({});
    fake.completeBannerLoad(false);
    h.runFrames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(banner->isLoaded());
}

TEST(DesktopGameServices, SignInReportAndLeaderboardFromSqlite) {
    engine::testing::Harness h;
    auto file = h.dataDir() / "scores.db";
    {
        // Lives in its own block so that it is destroyed before a second object opens the same
        // file; what that one reads must have come from disk.
        DesktopGameServices games(file);
        std::vector<std::string> results;
        // Before activation sign-in fails; a report without sign-in fails too.
        games.signIn([&](bool ok) { results.push_back(ok ? "in" : "in-failed"); });
        games.reportScore(5, "board", [&](bool ok) { results.push_back(ok ? "kept" : "refused"); });
        EXPECT_TRUE(results.empty());  // callbacks wait for the frame boundary
        // No time needs to pass: an update of 0 still delivers the waiting callbacks, in the order
        // the calls were made.
        games.update(0);
        EXPECT_EQ(results, (std::vector<std::string>{"in-failed", "refused"}));

        games.activate(true);
        games.signIn([&](bool ok) { results.push_back(ok ? "in" : "in-failed"); });
        // The signed-in state changes at the update too, not inside signIn().
        EXPECT_FALSE(games.isSignedIn());
        games.update(0);
        EXPECT_TRUE(games.isSignedIn());
        // Reported out of order, so the 42 found first and the 3 found last below show that
        // topScores sorts from highest to lowest.
        for (int64_t s : {7, 42, 3})
            games.reportScore(s, "board", [&](bool ok) { results.push_back(ok ? "kept" : "refused"); });
        // The callback may be null; such reports are stored but add nothing to results.
        games.reportScore(99, "other", nullptr);
        // A board name is data, never SQL.
        games.reportScore(1, "x'); DROP TABLE scores; --", nullptr);
        games.update(0);
        EXPECT_EQ(results, (std::vector<std::string>{"in-failed", "refused", "in", "kept", "kept", "kept"}));
    }
    // Reading needs neither activate() nor signIn(): this object calls neither and still finds the
    // scores.
    DesktopGameServices again(file);
    auto top = again.topScores("board");
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, 42);
    EXPECT_EQ(top[2].score, 3);
    // An empty board name covers all boards: 99 was reported to "other" and beats the 42 on
    // "board".
    EXPECT_EQ(again.topScores("").front().score, 99);
    EXPECT_EQ(again.topScores("x'); DROP TABLE scores; --").size(), 1u);

    again.showLeaderboard();
    EXPECT_TRUE(again.isShowingScreen());
    // Three scores on "board" and one on each of the other two boards: the screen lists them
    // together.
    EXPECT_EQ(again.screenEntries().size(), 5u);
    RecordingRenderer r;
    again.draw(r);
    EXPECT_GE(r.rects.size(), 5u);
    EXPECT_TRUE(again.handleTap({10, 1000}));  // swallowed, stays open
    Rect c = DesktopGameServices::closeButtonRect();
    again.handleTap({c.x + 2, c.y + 2});
    EXPECT_FALSE(again.isShowingScreen());
    again.showAchievements();
    EXPECT_TRUE(again.isShowingScreen());
}

// One row a run: the file keeps each board's best kKeptScores and drops the rest, never another board's.
TEST(DesktopGameServices, ABoardKeepsItsBestScoresAndNoMore) {
    engine::testing::Harness h;
    DesktopGameServices games(h.dataDir() / "scores.db");
    games.activate(false);
    games.signIn(nullptr);
    games.update(0);
    // A single low score on a second board, there to show that trimming "board" leaves it alone.
    games.reportScore(7, "other", nullptr);
    const int n = DesktopGameServices::kKeptScores + 50;
    // 7919 is prime, so unless n is a multiple of it, i * 7919 % n takes each value from 0 to n -
    // 1 once, in scrambled order. The best scores therefore do not simply arrive last. The product
    // fits an int while n stays below about 271,000.
    for (int i = 0; i < n; ++i) games.reportScore((i * 7919) % n, "board", nullptr);
    games.update(0);
    // Asks for n rows, more than may be kept, so that the size found is set by the stored rows and
    // not by this limit.
    auto all = games.topScores("board", n);
    ASSERT_EQ(int(all.size()), DesktopGameServices::kKeptScores);
    EXPECT_EQ(all.front().score, n - 1);
    // Of the scores 0 to n - 1, dropping 0 to 49 leaves exactly kKeptScores, with 50 the lowest.
    EXPECT_EQ(all.back().score, 50) << "the 50 lowest went";
    EXPECT_EQ(games.topScores("other").size(), 1u);
}

// A damaged scores file (not a database, or one SQLite finds malformed) is set aside and a fresh one kept,
// so a reported score is shown again instead of vanishing.
TEST(DesktopGameServices, ADamagedScoresFileIsSetAsideAndScoresAreKeptAgain) {
    engine::testing::Harness h;
    const auto file = h.dataDir() / "scores.db";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the services open the file.
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
    DesktopGameServices games(file);
    games.activate(false);
    games.signIn(nullptr);
    games.update(0);
    bool kept = false;
    games.reportScore(77, "board", [&](bool ok) { kept = ok; });
    games.update(0);
    EXPECT_TRUE(kept);
    ASSERT_EQ(games.topScores("board").size(), 1u);
    EXPECT_EQ(games.topScores("board").front().score, 77);
    // The damaged file is renamed, not deleted, so its contents can still be looked at.
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "scores.db.corrupt-1"));
    EXPECT_TRUE(Log::contains("is damaged", LogLevel::Warning));
}

// An unusable scores file is logged once per failing spell, not once a report; every report still tries
// again, so the file is used as soon as it can be.
TEST(DesktopGameServices, AnUnusableScoresFileIsLoggedOnceAndPickedUpWhenItWorks) {
    engine::testing::Harness h;
    auto file = h.dataDir() / "scores.db";
    std::filesystem::create_directories(file);  // a folder where the file should be
    DesktopGameServices games(file);
    games.activate(false);
    games.signIn(nullptr);
    games.update(0);
    std::vector<bool> kept;
    auto report = [&](int64_t score) {
        games.reportScore(score, "board", [&](bool ok) { kept.push_back(ok); });
    };
    // Starts the log afresh so that the counts below cover only what these reports and reads
    // write.
    Log::clear();
    for (int i = 0; i < 5; ++i) report(i);
    // A read meets the same unusable path: it gives an empty list, and the count below shows it
    // adds no second error.
    EXPECT_TRUE(games.topScores("board").empty());
    games.update(0);
    // Logging once does not silence the callers: each of the five reports still gets its own
    // false.
    EXPECT_EQ(kept, std::vector<bool>(5, false));
    EXPECT_EQ(Log::count("games:", LogLevel::Error), 1);
    EXPECT_EQ(Log::count(file.string()), 1);

    // remove() deletes a folder only if it is empty, so this also relies on the failed attempts
    // having left nothing inside.
    std::filesystem::remove(file);
    report(10);
    games.update(0);
    EXPECT_TRUE(kept.back());
    EXPECT_EQ(games.topScores("board").size(), 1u);

    // It worked, so the next failing spell is logged again (once).
    {
        // A second connection takes the table away while games is still in use, which makes its
        // next write fail.
        storage::SqliteDatabase other;
        std::string error;
        // Opened without SQLITE_OPEN_CREATE, so this succeeds only if the report above really made
        // the file.
        ASSERT_TRUE(other.open(file, SQLITE_OPEN_READWRITE, error)) << error;
        ASSERT_EQ(other.exec("DROP TABLE scores;"), SQLITE_OK);
    }
    report(20);
    games.update(0);
    EXPECT_FALSE(kept.back());
    // One more than before: the successful report in between ended the first failing spell, so
    // this failure counts as a new one.
    EXPECT_EQ(Log::count("games:", LogLevel::Error), 2);
    report(21);  // reopened: the table is made again
    games.update(0);
    EXPECT_TRUE(kept.back());
}

TEST(FakeGameServices, ScriptableSignInAndReports) {
    engine::testing::Harness h;
    GameServices::install(std::make_unique<FakeGameServices>());
    auto& fake = dynamic_cast<FakeGameServices&>(GameServices::current());
    fake.signInSucceeds = false;
    std::vector<bool> results;
    fake.activate(true);
    // The callback itself makes a report, so the fake must cope with new work being queued while
    // it is delivering results.
    fake.signIn([&](bool ok) {
        results.push_back(ok);
        // Whatever the outcome, report: it fails without a sign-in.
        fake.reportScore(12, "lb", [&](bool ok2) { results.push_back(ok2); });
    });
    // Two frames, so that a report queued during the first frame's callbacks has the second in
    // which to be answered.
    h.runFrames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // The fake records a report even when it refuses it, so tests can check what was attempted.
    ASSERT_EQ(fake.reports.size(), 1u);
    EXPECT_EQ(fake.reports[0].score, 12);
    fake.showLeaderboard();
    EXPECT_EQ(fake.leaderboardsShown, std::vector<std::string>{""});
}
