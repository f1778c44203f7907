// The main menu's bonus wall on the real entry template, fed by the promoted-apps list from a real HTTP
// server on 127.0.0.1: the first start after installing, the rare later bonuses and their numbers, a
// bonus taken once, app entries in the list's order with a tap to the store, and a wall without a list.
#include <gtest/gtest.h>

#include <functional>

#include <chrono>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "ListServer.h"
#include "ServicesTestUtil.h"
#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/platform/Config.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Settings.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TouchEffects.h"
#include "game/services/LoadListAds.h"
#include "game/services/MainMenuAds.h"
#include "game/services/appaditem.h"

using engine::GameObject;
using game::MainMenuAds;

namespace {

// Drives the menu wall from a list served over local HTTP and reads back what each entry shows. A
// test sets the server's answer and the saved first-start flag, calls loadMenu() to build hub and
// wall, then waitFilled(), and only then inspects entries. Frames run on the harness's own time
// while the server answers in real time, so checks on downloaded icons wait with waitReal().
// Pictures are compared by texture pointer.
engine::Texture* texture(const char* path) { return engine::Resources::load<engine::Texture>(path); }

// The number drawn is at least min and below max, so 25 and 26 give a fixed 25. With min equal to
// max it is min itself.
game::Bonus bonus(std::string name, const char* picture, int min, int max) {
    game::Bonus b;
    b.name = std::move(name);
    b.img = engine::Ref<engine::Texture>(texture(picture));
    b.MinBonus = min;
    b.MaxBonus = max;
    return b;
}

// What an entry of the wall shows once filled.
struct Shown {
    // Stays false for an app and also for an entry that was never filled, whose caption is empty.
    bool bonus = false;
    std::string caption;  // "X12 Coins" on a bonus, the app's name on an app
    int number = 0;       // a bonus's number
    std::string name;     // a bonus's name
};

class BonusWall : public ::testing::Test {
protected:
    // Declared before the harness and therefore destroyed after it, so the server is still there
    // while the scene that talks to it is torn down.
    gametest::ListServer server;
    gametest::GameHarness h;
    engine::FakeUrlOpener* links = nullptr;
    MainMenuAds* wall = nullptr;

    void SetUp() override {
        // Set before a test loads its menu, so the list request goes to the local server.
        engine::Config::set("promotedApps.host", server.host());
        engine::DateTime::setClock([] { return *engine::DateTime::fromParts(2026, 5, 9, 12); });
        links = &gametest::recordLinks();
        server.setBody(gametest::sevenApps());
    }
    // The clock is a global override and would otherwise carry over into later tests.
    void TearDown() override { engine::DateTime::setClock(nullptr); }

    // A menu with the hub (list loader, touch effect) and a wall of `entries` entries; `hidden` of them,
    // from the end, start hidden as a designer may leave spare ones.
    void loadMenu(int entries, std::vector<game::Bonus> bonuses, int hidden = 0) {
        // The wall gets its entries, bonuses and taken picture inside the build callback, before
        // the caller runs any frames.
        gametest::servicesScene(h, [&](engine::Scene&) {
            GameObject* hub = GameObject::find("Hub");
            hub->addComponent<game::LoadListAds>();
            hub->addComponent<game::TouchEffects>();
            GameObject& w = GameObject::create("Wall", &GameObject::find("UICanvas")->transform());
            auto& ads = w.addComponent<MainMenuAds>();
            GameObject* entry = engine::Resources::loadPrefab("Menu/WallEntry");
            for (int i = 0; i < entries; ++i) {
                GameObject& e = engine::instantiate(*entry, &w.transform());
                e.transform().setLocalPosition({float(i) * 110.0f - 300.0f, 0, 0});
                // Hides the last entries: with 8 entries and 3 hidden, indexes 5, 6 and 7 start
                // inactive.
                if (i >= entries - hidden) e.setActive(false);
                ads.listApp.emplace_back(&e);
            }
            ads.listBous = bonuses;
            ads.taked = engine::Ref<engine::Texture>(texture("art/bonus_taken"));
        });
        // Looked up again after each load, because a test may load the menu several times and the
        // earlier wall belongs to the earlier scene.
        wall = GameObject::find("Wall")->getComponent<MainMenuAds>();
    }
    bool waitFilled() {
        // Only this wait decides the result. The extra 1.6 s run either way, so callers must
        // assert the returned value before reading entries.
        bool filled = h.runUntil([&] { return wall->isLoaded(); }, 5);
        h.runFor(1.6);  // the pictures, then the captions
        return filled;
    }
    // Frames until `done`, for up to `seconds` of real time: an icon comes back when the server's answer
    // does, however many frames that takes on a busy machine.
    bool waitReal(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.runFrames(1);
            // Gives the server's thread real time to answer between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    GameObject& entry(int i) { return *wall->listApp[size_t(i)]; }
    static engine::ui::RawImage* image(GameObject& e) {
        return e.transform().find("Image")->gameObject().getComponent<engine::ui::RawImage>();
    }
    static Shown shown(GameObject& e) {
        Shown s;
        s.caption = e.transform().find("Text")->gameObject().getComponent<engine::ui::Text>()->text();
        // Takes a bonus caption apart: in "X12 Coins" the blank is at index 3, so the two
        // characters after the X give 12 and the rest gives "Coins". An app name that begins with
        // X would be read as a bonus, so the lists must not contain one.
        if (s.caption.size() > 1 && s.caption[0] == 'X') {
            s.bonus = true;
            size_t blank = s.caption.find(' ');
            s.number = std::stoi(s.caption.substr(1, blank - 1));
            s.name = s.caption.substr(blank + 1);
        }
        return s;
    }
    int bonuses() {
        int n = 0;
        for (size_t i = 0; i < wall->listApp.size(); ++i) n += shown(entry(int(i))).bonus;
        return n;
    }
    // The order to expect is read from the loader that feeds the wall, not from the body the test
    // gave the server.
    const std::vector<game::App>& heldList() { return game::LoadListAds::ofHub()->Appdata()->listApp; }
};

TEST_F(BonusWall, AFreshInstallShowsABonusOnEveryEntryAndTheNextLoadMostlyApps) {
    const std::vector<game::Bonus> offer = {bonus("Coins", "art/bonus_coins", 10, 20),
                                            bonus("Sheep", "art/icon_sheep", 1, 4)};
    loadMenu(6, offer);
    ASSERT_TRUE(waitFilled());
    EXPECT_TRUE(wall->isFullBonus());
    // The first fill marks the first start as used in the saved settings; this is what makes the
    // second load below behave differently.
    EXPECT_EQ(engine::Settings::getInt(game::StoreKeys::FRIST_START_ADS, 0), 1);
    std::vector<int> numbers;
    for (int i = 0; i < 6; ++i) {
        Shown s = shown(entry(i));
        ASSERT_TRUE(s.bonus) << "entry " << i << " shows " << s.caption;
        // Any name other than "Coins" is matched against the second offer, and the ASSERT after it
        // catches a name that belongs to neither.
        const game::Bonus& b = s.name == "Coins" ? offer[0] : offer[1];
        ASSERT_EQ(s.name, b.name);
        EXPECT_GE(s.number, b.MinBonus);
        EXPECT_LT(s.number, b.MaxBonus);
        EXPECT_EQ(image(entry(i))->texture(), b.img.get())
            << "entry " << i << " shows its own bonus's picture";
        EXPECT_TRUE(entry(i).transform().find("Text")->gameObject().activeSelf())
            << "the caption shows under it";
        EXPECT_FALSE(entry(i).getComponent<game::appaditem>()->getApp()) << "a bonus entry holds no app";
        numbers.push_back(s.number);
    }
    // If all six entries shared one draw, the first number would occur six times.
    EXPECT_NE(std::count(numbers.begin(), numbers.end(), numbers[0]), 6) << "each entry draws its own number";

    // Once in the life of the install: from the next scene load on a bonus is rare and at most one.
    loadMenu(6, offer);
    ASSERT_TRUE(waitFilled());
    EXPECT_FALSE(wall->isFullBonus());
    // Later bonuses are left to chance, so none at all is as valid as one.
    EXPECT_LE(bonuses(), 1);
}

// After the first start a bonus needs a coin that came up 1 for every entry up to its place: about one
// fill in six of a six-entry wall shows one (1/6 × (1 − 1/64)), not every fill.
TEST_F(BonusWall, AfterTheFirstStartMostFillsShowNoBonus) {
    const std::vector<game::Bonus> offer = {bonus("Coins", "art/bonus_coins", 10, 20)};
    loadMenu(6, offer);
    ASSERT_TRUE(waitFilled());
    constexpr int kFills = 30;
    int withBonus = 0;
    for (int i = 0; i < kFills; ++i) {
        loadMenu(6, offer);
        ASSERT_TRUE(waitFilled());
        ASSERT_LE(bonuses(), 1);
        withBonus += bonuses();
    }
    // 30 fills at 1 in 6.1: 4.9 expected; 12 or more has a chance below 1 in 1000.
    EXPECT_LT(withBonus, 12) << withBonus << " of " << kFills << " fills showed a bonus";
}

TEST_F(BonusWall, ANumberRunsFromMinBonusUpToButNotIncludingMaxBonus) {
    // Each scene load is a first start again, so every entry draws a bonus.
    std::vector<int> coins;
    for (int load = 0; load < 10; ++load) {
        // Without this reset only the first load would fill every entry with a bonus, and the
        // assertion in the loop would fail on the second.
        engine::Settings::setInt(game::StoreKeys::FRIST_START_ADS, 0);
        loadMenu(6, {bonus("Coins", "art/bonus_coins", 10, 20), bonus("Gems", "art/bonus_coins", 5, 5)});
        ASSERT_TRUE(waitFilled());
        for (int i = 0; i < 6; ++i) {
            Shown s = shown(entry(i));
            ASSERT_TRUE(s.bonus);
            if (s.name == "Gems") EXPECT_EQ(s.number, 5) << "no room above MinBonus: MinBonus itself";
            else coins.push_back(s.number);
        }
    }
    ASSERT_FALSE(coins.empty());
    // Ten loads of six entries give sixty draws, shared by the two bonuses, so both ends of the
    // coin range should turn up: 10 is included and 19 is the last value below 20.
    EXPECT_EQ(*std::min_element(coins.begin(), coins.end()), 10);
    EXPECT_EQ(*std::max_element(coins.begin(), coins.end()), 19);
}

TEST_F(BonusWall, ABonusIsTakenOnceShowsOneToastAndCreditsNothing) {
    const double coinsBefore = game::Progress::coin();
    const int32_t sheepBefore = game::Progress::sheep();
    loadMenu(3, {bonus("Coins", "art/bonus_coins", 25, 26)});
    ASSERT_TRUE(waitFilled());
    auto* button = entry(1).getComponent<engine::ui::Button>();
    button->press();
    // The second press comes before any frame has run, so the entry must already be refusing taps
    // then, not just once the taken picture shows.
    button->press();
    EXPECT_EQ(GameObject::findObjectsOfType<engine::ParticleSystem>().size(), 1u) << "one touch effect";
    h.runFor(0.6);
    EXPECT_EQ(gametest::toasts(), std::vector<std::string>{"Coins - 25"});
    EXPECT_EQ(image(entry(1))->texture(), texture("art/bonus_taken"));
    EXPECT_EQ(image(entry(0))->texture(), texture("art/bonus_coins")) << "the other bonuses are still there";
    button->press();
    // Waits until the first toast has gone; a toast still visible afterwards would have to come
    // from one of the extra presses.
    h.runFor(3.5);  // the first toast's 2 s and its hide
    EXPECT_TRUE(gametest::toasts().empty()) << "a taken bonus answers no more taps";
    EXPECT_EQ(game::Progress::coin(), coinsBefore);
    EXPECT_EQ(game::Progress::sheep(), sheepBefore);
    EXPECT_TRUE(links->opened.empty());
}

TEST_F(BonusWall, WithoutBonusesTheEntriesShowTheListInOrderAndSpareOnesStayAsPlaced) {
    server.setBody(gametest::list({gametest::app(1, "com.maker.a"), gametest::app(2, "com.maker.b"),
                                   gametest::app(3, "com.maker.c"), gametest::app(4, "com.maker.d"),
                                   gametest::app(5, "com.maker.e")}));
    // Repeated loads show that the order holds each time and that no bonus turns up when none is
    // offered.
    for (int load = 0; load < 3; ++load) {
        loadMenu(8, {}, 3);
        ASSERT_TRUE(waitFilled());
        EXPECT_TRUE(waitReal(
            [&] {
                // A width of 8 marks the downloaded icon, so a picture that is merely present does
                // not end the wait.
                for (int i = 0; i < 5; ++i)
                    if (!image(entry(i))->texture() || image(entry(i))->texture()->width() != 8) return false;
                return true;
            },
            10))
            << "the five icons came back";
        EXPECT_EQ(bonuses(), 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(entry(i).activeSelf());
            EXPECT_EQ(shown(entry(i)).caption, heldList()[size_t(i)].name);
            EXPECT_EQ(entry(i).getComponent<game::appaditem>()->getApp(), heldList()[size_t(i)]);
            EXPECT_EQ(image(entry(i))->texture()->width(), 8) << "the downloaded icon";
        }
        for (int i = 5; i < 8; ++i) {
            EXPECT_FALSE(entry(i).activeSelf()) << "entry " << i << " has no app";
            EXPECT_EQ(shown(entry(i)).caption, "");
        }
    }
    // With no bonus to give, the first start is not used up and remains available for a later
    // load.
    EXPECT_EQ(engine::Settings::getInt(game::StoreKeys::FRIST_START_ADS, 0), 0);

    entry(2).getComponent<engine::ui::Button>()->press();
    // The store opens with a delay: nothing after 0.4 s, the link after 0.6 s.
    h.runFor(0.4);
    EXPECT_TRUE(links->opened.empty());
    h.runFor(0.2);
    EXPECT_EQ(links->opened, std::vector<std::string>{"market://details?id=" + heldList()[2].package});
}

TEST_F(BonusWall, ComingBackIntoViewReplaysTheAppIconsUnlessAnEntryIsDone) {
    loadMenu(4, {});
    ASSERT_TRUE(waitFilled());
    const int hits = server.iconHits;
    // Marks one entry as finished, so only the other three should fetch their icons again.
    entry(0).getComponent<game::appaditem>()->animDone = true;
    wall->gameObject().setActive(false);
    wall->gameObject().setActive(true);
    EXPECT_FALSE(entry(1).transform().find("Text")->gameObject().activeSelf())
        << "the name waits for its icon";
    ASSERT_TRUE(h.runUntil([&] { return server.iconHits >= hits + 3; }, 5));
    EXPECT_TRUE(waitReal([&] { return entry(1).transform().find("Text")->gameObject().activeSelf(); }, 10));
    h.runFor(1.6);
    // The wait above accepts three or more requests; after a further 1.6 s the count must be
    // exactly three, so the finished entry asked for nothing.
    EXPECT_EQ(server.iconHits, hits + 3);
}

// Without a list (no promoted-apps host, as on a desktop build, or a broken answer) the wall shows no
// empty tiles: its entries stay hidden, untouched, until a list loads.
TEST_F(BonusWall, WithoutAListTheWallHidesItsEntriesAndKeepsWaiting) {
    server.setBody("<html>maintenance</html>");
    loadMenu(4, {bonus("Coins", "art/bonus_coins", 10, 20)});
    h.runFor(3);
    EXPECT_FALSE(wall->isLoaded());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(entry(i).activeSelf()) << "entry " << i << " shows an empty tile";
        EXPECT_EQ(shown(entry(i)).caption, "");
    }
    EXPECT_EQ(image(entry(0))->texture(), texture("art/app_icon"));
}

}  // namespace
