// The promoted-apps list against a real HTTP server on 127.0.0.1: the fetch, the daily cache in the data
// folder, the list's forms and its faults, the promoted-apps dialog on its real template with downloaded
// icons, and a tap that opens the store page.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "ListServer.h"
#include "ServicesTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Config.h"
#include "engine/render/Texture.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/services/DialogApps.h"
#include "game/services/LoadListAds.h"

using engine::GameObject;
using game::LoadListAds;
using gametest::app;
using gametest::list;
using gametest::ListServer;
using gametest::sevenApps;

namespace {

// Noon UTC: the same calendar day in every time zone the machine may be set to.
engine::DateTime noon(int year, int month, int day) {
    // The result of fromParts is dereferenced unchecked, so callers must pass a date that exists
    // in the calendar.
    return *engine::DateTime::fromParts(year, month, day, 12);
}

// Each test sets what the local server answers, loads a scene whose hub carries the loader, and
// waits in real time for the list to arrive or be given up. The date is frozen, so a test decides
// itself whether the cache on disk counts as today's. Several tests then open the dialog and read
// its rows, entries and pictures. Opened links are recorded, so a tap can be checked by its
// address.
class PromotedApps : public ::testing::Test {
protected:
    // Declared before the harness and so destroyed after it: the server is still there while the
    // scene and its loader are torn down.
    ListServer server;
    gametest::GameHarness h;
    // Not owned here; it points at the recorder that recordLinks() returns.
    engine::FakeUrlOpener* links = nullptr;

    void SetUp() override {
        // The host must be set before a scene is loaded, because the loader in that scene fetches
        // from it.
        engine::Config::set("promotedApps.host", server.host());
        setToday(noon(2026, 3, 3));
        links = &gametest::recordLinks();
    }
    // The clock is set for the whole process. Without this reset, later tests would go on living
    // on the frozen day.
    void TearDown() override { engine::DateTime::setClock(nullptr); }
    static void setToday(engine::DateTime d) {
        // The clock returns the same moment at each call, so running frames never moves the date;
        // only another setToday does.
        engine::DateTime::setClock([d] { return d; });
    }
    // Loads a scene with a hub carrying the loader, and waits until the loader has done what it can.
    LoadListAds* loadScene() {
        // The wait below ends at a log line. One left by an earlier load in the same test would
        // end it at once, before this loader has finished.
        engine::Log::clear();
        gametest::servicesScene(h,
                                [](engine::Scene&) { GameObject::find("Hub")->addComponent<LoadListAds>(); });
        LoadListAds* loader = LoadListAds::ofHub();
        // Loaded, or given up: every way the loader gives up on the list is logged.
        until([&] { return loader->isListLoaded() || engine::Log::contains("apps: the list"); });
        h.runFrames(1);
        return loader;
    }
    // The limit is measured on the real clock because the server's answer takes real time,
    // whatever game time the frames add up to. The condition is asked repeatedly and once more at
    // the end, so it must have no side effects. A timeout is reported only by the returned false.
    template <class Done>
    bool until(Done done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            h.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    std::vector<std::string> packages(LoadListAds* loader) {
        std::vector<std::string> out;
        // Without data the result is an empty list. Data can be present even when isListLoaded()
        // is false, as with a stale cache after a failed fetch.
        if (loader->Appdata())
            for (auto& a : loader->Appdata()->listApp) out.push_back(a.package);
        return out;
    }
};

TEST_F(PromotedApps, SevenAppsWithTheOwnPackageGiveARowOfFiveAndARowOfOne) {
    server.setBody(sevenApps());
    LoadListAds* loader = loadScene();
    ASSERT_TRUE(loader->isListLoaded());
    // Seven apps are served and the game's own package is left out, so six remain: five fill the
    // first row and one starts the second.
    ASSERT_EQ(loader->Appdata()->listApp.size(), 6u);
    for (auto& p : packages(loader)) EXPECT_NE(p, "com.example.emberloft");
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "store3.dat"));

    GameObject* dialog = game::DialogApps::show();
    ASSERT_TRUE(dialog);
    h.runFrames(2);
    engine::Transform* grid = dialog->transform().find("Panel/Grid");
    ASSERT_EQ(grid->childCount(), 2);
    ASSERT_EQ(grid->child(0)->childCount(), 5);
    ASSERT_EQ(grid->child(1)->childCount(), 1);
    EXPECT_FALSE(dialog->transform().find("Panel/Empty")->gameObject().activeSelf());
    // The rows lie one under the other and the entries side by side, in the list's order.
    EXPECT_GT(grid->child(0)->localPosition().y, grid->child(1)->localPosition().y);
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(grid->child(0)->child(i)->localPosition().x,
                  grid->child(0)->child(i - 1)->localPosition().x);
    auto* name = grid->child(1)->child(0)->find("Text")->gameObject().getComponent<engine::ui::Text>();
    // The list is shuffled, so the expected name is taken from the loader's own order. Index 5 is
    // the sixth app, the only one in the second row. Dropping the first 14 characters of its
    // package leaves the part that its label shows after "Game ".
    EXPECT_EQ(name->text(), "Game " + loader->Appdata()->listApp[5].package.substr(14));
}

// One pair of visits: the list is fetched and cached on the first date, and the second date
// decides whether the next scene load goes to the server again.
struct DayCase {
    const char* name;
    engine::DateTime cached, today;
    bool fetches;
};

// Runs the fixture once per DayCase. The test replaces the date from SetUp with the case's own
// dates.
class CacheDays : public PromotedApps, public ::testing::WithParamInterface<DayCase> {};

TEST_P(CacheDays, TheCacheServesOnlyTheDayItWasFetched) {
    const DayCase& c = GetParam();
    server.setBody(sevenApps());
    setToday(c.cached);
    LoadListAds* first = loadScene();
    ASSERT_TRUE(first->isListLoaded());
    ASSERT_EQ(server.listHits, 1);
    // Copied out now, because the next scene load replaces the loader that holds this list.
    std::vector<std::string> firstOrder = packages(first);
    // The server's list changes between the visits, so the second result tells where it came from:
    // one "fresh" package means the server, the earlier packages mean the cache.
    server.setBody(list({app(1, "com.maker.fresh")}));

    setToday(c.today);
    LoadListAds* second = loadScene();
    EXPECT_TRUE(second->isListLoaded());
    // The counter runs over both loads, so a visit served by the cache leaves it at 1.
    EXPECT_EQ(server.listHits, c.fetches ? 2 : 1);
    if (c.fetches) {
        EXPECT_EQ(packages(second), std::vector<std::string>{"com.maker.fresh"});
    } else {
        std::vector<std::string> again = packages(second);
        EXPECT_NE(again, firstOrder) << "the cached list is shuffled again after reading";
        // Only the order may differ between the visits. Sorting both copies shows that no app was
        // lost, added or doubled by the cache.
        std::sort(again.begin(), again.end());
        std::sort(firstOrder.begin(), firstOrder.end());
        EXPECT_EQ(again, firstOrder);
    }
}

// SameDay moves from noon to 20:00, so the hour does not matter. The other cases change the day,
// month or year one at a time. ClockTurnedBack goes to an earlier date and must fetch as well, so
// the cache's date has to equal today's; being recent is not enough.
INSTANTIATE_TEST_SUITE_P(
    Days, CacheDays,
    ::testing::Values(DayCase{"SameDay", noon(2026, 3, 3), *engine::DateTime::fromParts(2026, 3, 3, 20),
                              false},
                      DayCase{"NextDay", noon(2026, 3, 3), noon(2026, 3, 4), true},
                      // Same day of the month, a month later: a month-old list is not today's.
                      DayCase{"SameDayNextMonth", noon(2026, 3, 3), noon(2026, 4, 3), true},
                      DayCase{"SameDayNextYear", noon(2026, 3, 3), noon(2027, 3, 3), true},
                      DayCase{"ClockTurnedBack", noon(2026, 3, 3), noon(2026, 3, 2), true}),
    [](const auto& info) { return std::string(info.param.name); });

// One server answer and what must become of it. The first id is compared only when a single app is
// expected, since a longer list is shuffled and has no fixed first entry.
struct BodyCase {
    const char* name;
    std::string body;
    bool loaded;
    int apps;         // when loaded
    int32_t firstId;  // when loaded
};

class ListForms : public PromotedApps, public ::testing::WithParamInterface<BodyCase> {};

// A field that is missing or has the wrong form, such as an id or a priority, refuses the whole
// list, even if the rest is good. An app without a package is the exception: it alone is left out.
// Loading and caching go together, so the cache file exists exactly when the list was accepted.
TEST_P(ListForms, AreReadOrRefusedWhole) {
    const BodyCase& c = GetParam();
    server.setBody(c.body);
    LoadListAds* loader = loadScene();
    EXPECT_EQ(loader->isListLoaded(), c.loaded);
    EXPECT_EQ(std::filesystem::exists(h.dataDir() / "store3.dat"), c.loaded)
        << "a refused list is not cached";
    if (!c.loaded) {
        // A refusal must leave a warning. loadScene() relies on such a log line to stop waiting
        // before its time limit.
        EXPECT_TRUE(engine::Log::contains("apps:", engine::LogLevel::Warning));
        return;
    }
    ASSERT_EQ(int(loader->Appdata()->listApp.size()), c.apps);
    if (c.apps == 1) {
        EXPECT_EQ(loader->Appdata()->listApp[0].id, c.firstId);
    }
}

// Builds n apps with ids 0 to n - 1 and a different package for each, so none can be dropped as a
// repeat.
std::string manyApps(int n) {
    std::vector<std::string> apps;
    for (int i = 0; i < n; ++i) apps.push_back(app(i, "com.maker.g" + std::to_string(i)));
    return list(apps);
}

// Numbers may come as text: "12" reads as 12, while "twelve" and 12.5 are refused, and 99999999999
// is beyond the 2147483647 that an int32_t holds. An empty list still counts as loaded, with no
// apps. Of 150 apps 100 are kept. HugeBody carries an icon path of 307200 characters and is
// refused for its size; NestedDeep has 240000 brackets and is refused for its depth.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ListForms,
    ::testing::Values(
        BodyCase{
            "IdAsNumber",
            R"({"appsads": [{"id": 12, "name1": "A", "packageName": "p.a", "icon": "/i", "priority": 0}]})",
            true, 1, 12},
        BodyCase{
            "IdAsText",
            R"({"appsads": [{"id": "12", "name1": "A", "packageName": "p.a", "icon": "/i", "priority": "3"}]})",
            true, 1, 12},
        BodyCase{
            "IdAsWord",
            R"({"appsads": [{"id": "twelve", "name1": "A", "packageName": "p.a", "icon": "/i", "priority": 0}]})",
            false, 0, 0},
        BodyCase{
            "IdWithAFraction",
            R"({"appsads": [{"id": 12.5, "name1": "A", "packageName": "p.a", "icon": "/i", "priority": 0}]})",
            false, 0, 0},
        BodyCase{
            "IdTooLarge",
            R"({"appsads": [{"id": 99999999999, "name1": "A", "packageName": "p.a", "icon": "/i", "priority": 0}]})",
            false, 0, 0},
        BodyCase{"NoPriority",
                 R"({"appsads": [{"id": 1, "name1": "A", "packageName": "p.a", "icon": "/i"}]})", false, 0,
                 0},
        BodyCase{"NoList", R"({"apps": []})", false, 0, 0},
        BodyCase{"NotJson", "<html>maintenance</html>", false, 0, 0},
        BodyCase{"EmptyList", R"({"appsads": []})", true, 0, 0},
        BodyCase{"AppWithoutPackageLeftOut",
                 R"({"appsads": [{"id": 1, "name1": "A", "icon": "/i", "priority": 0}, )" +
                     app(2, "p.b").substr(0) + "]}",
                 true, 1, 2},
        BodyCase{"HundredAppsAtMost", manyApps(150), true, 100, 0},
        BodyCase{"HugeBody", list({app(1, "p.a", std::string(300 * 1024, 'i'))}), false, 0, 0},
        // Within the size cap, yet deep enough that copying a field of it would run out of stack.
        BodyCase{"NestedDeep",
                 R"({"appsads": [{"id": 1, "name1": "A", "packageName": "p.a", "icon": "/i", "priority": )" +
                     std::string(120000, '[') + std::string(120000, ']') + "}]}",
                 false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotedApps, AnUnreadableCacheIsSetAsideAndTheListFetchedAgain) {
    server.setBody(sevenApps());
    const auto file = h.dataDir() / "store3.dat";
    // A cache cut short, one of another kind, one claiming a million apps, and bytes that are no cache.
    engine::BinaryWriter million;
    for (int32_t v : {3, 2026, 3}) million.writeInt32(v);
    // The count is the last thing written, with no app behind it. Reading must fail on the missing
    // data without first making room for a million entries.
    million.writeUInt32(1000000);
    // Each entry leaves a different bad file at the cache's path. "cut" first loads a scene to get
    // a real cache and then takes 7 bytes off its end. "kind" and "million" hold the same bytes
    // and differ only in the archive's four-letter kind, so the first is refused for its kind and
    // the second for its content.
    std::vector<std::pair<std::string, std::function<void()>>> caches = {
        {"cut",
         [&] {
             loadScene();
             std::filesystem::resize_file(file, std::filesystem::file_size(file) - 7);
         }},
        {"kind", [&] { engine::BinaryArchive::saveFile(file, "NOPE", million.bytes()); }},
        {"million", [&] { engine::BinaryArchive::saveFile(file, "APPS", million.bytes()); }},
        {"garbage", [&] { std::ofstream(file, std::ios::binary) << std::string(5000, '\xff'); }},
    };
    for (auto& [what, make] : caches) {
        make();
        // Read after make(), because the "cut" case loads a scene itself and may add a request of
        // its own.
        const int before = server.listHits;
        LoadListAds* loader = loadScene();
        EXPECT_EQ(server.listHits, before + 1) << what;
        EXPECT_TRUE(loader->isListLoaded()) << what;
        EXPECT_EQ(loader->Appdata()->listApp.size(), 6u) << what;
        // loadScene() emptied the log before loading, so this warning belongs to the present bad
        // file and not to the one before.
        EXPECT_TRUE(engine::Log::contains("store3.dat", engine::LogLevel::Warning)) << what;
        EXPECT_TRUE(game::AppData::load(file)) << what << ": the fresh list replaced the bad cache";
    }
}

TEST_F(PromotedApps, AStaleCacheStaysForTheDialogWhenTheFetchFails) {
    server.setBody(sevenApps());
    setToday(noon(2026, 3, 3));
    loadScene();
    server.setBody("");
    server.server.Get("/base/game1.txt",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    setToday(noon(2026, 3, 4));
    LoadListAds* loader = loadScene();
    // The two answers differ on purpose: no list counts as loaded for today, yet yesterday's six
    // apps remain available to the dialog.
    EXPECT_FALSE(loader->isListLoaded());
    ASSERT_TRUE(loader->Appdata());
    EXPECT_EQ(loader->Appdata()->listApp.size(), 6u);
}

TEST_F(PromotedApps, IconsComeOnlyFromTheListHostAndABrokenOrOversizedOneKeepsTheTemplatePicture) {
    server.setBody(
        list({app(1, "p.good"), app(2, "p.broken", "/icons/broken.png"),
              app(3, "p.missing", "/icons/none.png"), app(4, "p.absolute", server.host() + "/icons/good.png"),
              app(5, "p.elsewhere", "http://127.0.0.2:" + std::to_string(server.port) + "/icons/good.png"),
              app(6, "p.userinfo",
                  "http://127.0.0.1:" + std::to_string(server.port) + "@127.0.0.2/icons/good.png"),
              app(7, "p.file", "file:///etc/passwd"), app(8, "p.bomb", "/icons/bomb.png")}));
    LoadListAds* loader = loadScene();
    ASSERT_TRUE(loader->isListLoaded());
    GameObject* dialog = game::DialogApps::show();
    h.runFrames(1);
    until([&] { return server.iconHits >= 5; });
    // The extra time also gives an unwanted sixth request the chance to arrive before the count is
    // checked.
    h.runFor(0.7);  // the random pause after each icon
    // Keyed by the label shown, because shuffling makes the position of an app in the grid
    // unpredictable.
    std::map<std::string, engine::ui::RawImage*> icons;
    engine::Transform* grid = dialog->transform().find("Panel/Grid");
    for (int r = 0; r < grid->childCount(); ++r)
        for (int e = 0; e < grid->child(r)->childCount(); ++e) {
            engine::Transform* entry = grid->child(r)->child(e);
            std::string name = entry->find("Text")->gameObject().getComponent<engine::ui::Text>()->text();
            icons[name] = entry->find("Image")->gameObject().getComponent<engine::ui::RawImage>();
        }
    ASSERT_EQ(icons.size(), 8u);
    // The width tells the pictures apart: 8 pixels means a downloaded icon.
    auto downloaded = [&](const char* n) { return icons[n]->texture() && icons[n]->texture()->width() == 8; };
    EXPECT_TRUE(downloaded("Game 1"));
    EXPECT_TRUE(downloaded("Game 4"));
    // The template's picture is drawn at its shown size; the downloaded icons are 8 pixels wide.
    ASSERT_TRUE(icons["Game 2"]->texture());
    const engine::Texture* templatePicture = icons["Game 2"]->texture();
    EXPECT_NE(templatePicture->width(), 8);
    // Compares the texture objects themselves, so even a blank or partly decoded replacement would
    // be noticed.
    for (const char* kept : {"Game 2", "Game 3", "Game 5", "Game 6", "Game 7", "Game 8"})
        EXPECT_EQ(icons[kept]->texture(), templatePicture) << kept << " lost the template picture";
    EXPECT_EQ(server.iconHits, 5) << "only the list host's icons are asked for";
}

TEST_F(PromotedApps, ATapPlaysTheIconsAnimationAndOpensTheStorePageHalfASecondLater) {
    server.setBody(list({app(1, "com.maker.tapme")}));
    loadScene();
    GameObject* dialog = game::DialogApps::show();
    h.runFrames(2);
    engine::Transform* entry = dialog->transform().find("Panel/Grid")->child(0)->child(0);
    entry->gameObject().getComponent<engine::ui::Button>()->press();
    EXPECT_TRUE(entry->find("Image")->gameObject().getComponent<engine::Animation>()->isPlaying());
    // The checks fall on both sides of the half second: at 0.4 s nothing may be open yet, and at
    // 0.6 s exactly one page.
    h.runFor(0.4);
    EXPECT_TRUE(links->opened.empty());
    h.runFor(0.2);
    EXPECT_EQ(links->opened, std::vector<std::string>{"market://details?id=com.maker.tapme"});

    dialog->getComponent<game::DialogApps>()->hide();
    // Hiding takes a moment; the dialog has to be gone from the canvas after 0.6 s.
    h.runFor(0.6);
    EXPECT_TRUE(gametest::onCanvas("DialogApps").empty());
}

// No earlier load left a cache here and the answer is not JSON, so there is no older list to fall
// back on. The dialog must still open, with no rows and its "Empty" part visible, the reverse of
// what a loaded list shows.
TEST_F(PromotedApps, WithoutAListTheDialogShowsItsTemplate) {
    server.setBody("not a list");
    loadScene();
    GameObject* dialog = game::DialogApps::show();
    h.runFrames(2);
    EXPECT_EQ(dialog->transform().find("Panel/Grid")->childCount(), 0);
    EXPECT_TRUE(dialog->transform().find("Panel/Empty")->gameObject().activeSelf());
}

}  // namespace
