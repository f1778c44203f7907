// The hub's internet clock against a real HTTP server on 127.0.0.1: the "date" header sets the clock and
// raises "UpdateTime" "loaded", whatever the answer's status; a server that refuses HEAD bare is asked
// with GET; a missing header, a refused connection and a server that never answers raise "noload"; a garbled date changes nothing; the clock then ticks one second per second of scene time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ClockServer.h"
#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/net/HttpDate.h"
#include "engine/platform/App.h"
#include "engine/platform/Config.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/meta/MapManager.h"

using engine::GameObject;
using game::MapManager;

namespace {

using gametest::ClockServer;

std::string refusedUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // nobody listens there now
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

class HubClockTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    MapManager* hub = nullptr;

    // A scene with a bus, a listener of "UpdateTime" and a hub fetching from `url`.
    void openHub(const std::string& url, double timeoutSeconds = 5) {
        engine::Config::set("clock.server", url);
        engine::Config::set("clock.timeoutSeconds", timeoutSeconds);
        h.loadScene("Hub", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            GameObject& listener = GameObject::create("Listener");
            game::EventManager::StartListening(
                "UpdateTime", game::Listener::of(&listener.addComponent<Probe>(), &Probe::on));
            hub = &GameObject::create("Hub").addComponent<MapManager>();
        });
    }
    // Web answers come in wall-clock time: frames run until the predicate holds or `seconds` have passed.
    bool runUntilWall(const std::function<bool()>& done, double seconds = 8) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool waitForUpdate(size_t n = 1) {
        return runUntilWall([&] { return probe()->updates.size() >= n; });
    }

    struct Probe : engine::Behaviour {
        std::vector<std::string> updates;
        void on(GameObject*, const game::EventText& p, const game::EventText&) {
            updates.push_back(p.value_or("?"));
        }
    };
    Probe* probe() { return GameObject::find("Listener")->getComponent<Probe>(); }
};

TEST_F(HubClockTest, AGoodDateSetsTheLocalClockAndItTicksFromThere) {
    ClockServer server("Tue, 22 Dec 2026 20:38:04 GMT");
    openHub(server.url());
    EXPECT_FALSE(hub->isTimeLoaded());
    ASSERT_TRUE(waitForUpdate());
    EXPECT_EQ(probe()->updates, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(hub->isTimeLoaded());
    EXPECT_EQ(server.lastMethod(), "HEAD") << "only the headers are asked for, not the page";
    engine::DateTime expected =
        engine::DateTime::utcToLocal(*engine::HttpDate::parse("Tue, 22 Dec 2026 20:38:04 GMT"));
    // The fetch answers within the first seconds; the clock has ticked at most a few seconds since.
    int64_t ahead = hub->currentdate.secondsSince(expected);
    EXPECT_GE(ahead, 0);
    EXPECT_LE(ahead, 3);
    engine::DateTime before = hub->currentdate;
    h.runFor(5.0);
    EXPECT_EQ(hub->currentdate.secondsSince(before), 5);
}

TEST_F(HubClockTest, FetchFailuresSayNoloadAndLeaveTheClockInYearOne) {
    struct Case {
        const char* what;
        std::string date;
        bool hang, refused;
    };
    for (const Case& c :
         {Case{"no date header", "", false, false}, Case{"refused connection", "", false, true},
          Case{"server that never answers", "Tue, 22 Dec 2026 20:38:04 GMT", true, false}}) {
        SCOPED_TRACE(c.what);
        ClockServer server(c.date, c.hang);
        engine::Log::clear();
        openHub(c.refused ? refusedUrl() : server.url(), /*timeoutSeconds=*/0.5);
        ASSERT_TRUE(waitForUpdate());
        EXPECT_EQ(probe()->updates, std::vector<std::string>{"noload"});
        EXPECT_TRUE(engine::Log::contains("currentdate is null "));
        EXPECT_FALSE(hub->isTimeLoaded());
        EXPECT_EQ(hub->currentdate.year(), 1);
    }
}

// Whatever the status, a dated answer dates the clock; a server that refuses HEAD without a date is
// asked again with GET.
TEST_F(HubClockTest, AnyDatedAnswerSetsTheClockAndARefusedHeadIsAskedAgainWithGet) {
    struct Case {
        const char* what;
        int status;
        bool refuseHead, refusalDated;
        int requests;
        const char* lastMethod;
    };
    for (const Case& c : {Case{"500 with a date", 500, false, false, 1, "HEAD"},
                          Case{"404 with a date", 404, false, false, 1, "HEAD"},
                          Case{"405 to HEAD with a date", 200, true, true, 1, "HEAD"},
                          Case{"405 to HEAD without a date, GET dated", 200, true, false, 2, "GET"}}) {
        SCOPED_TRACE(c.what);
        ClockServer server("Tue, 22 Dec 2026 20:38:04 GMT");
        server.answerWith(c.status);
        if (c.refuseHead) server.refuseHead(c.refusalDated);
        openHub(server.url());
        ASSERT_TRUE(waitForUpdate());
        EXPECT_EQ(probe()->updates, std::vector<std::string>{"loaded"});
        EXPECT_TRUE(hub->isTimeLoaded());
        EXPECT_EQ(hub->currentdate.year(), 2026);
        EXPECT_EQ(server.requests, c.requests);
        EXPECT_EQ(server.lastMethod(), c.lastMethod);
    }
}

TEST_F(HubClockTest, AGarbledDateIsIgnoredWithoutAnEvent) {
    ClockServer server("yesterday-ish, about noon");
    openHub(server.url());
    ASSERT_TRUE(runUntilWall([&] { return engine::Log::contains("is not an HTTP date"); }));
    h.runFrames(3);
    EXPECT_TRUE(probe()->updates.empty());
    EXPECT_FALSE(hub->isTimeLoaded());
    EXPECT_EQ(hub->currentdate.year(), 1);
}

// A real date far from any present (a server clock reset to year 1, or set to 9999) would store claims
// and finish times there: it is not used either.
TEST_F(HubClockTest, ADateOutsideThePlausibleYearsIsIgnored) {
    for (const char* date : {"Mon, 01 Jan 0001 00:00:00 GMT", "Fri, 31 Dec 9999 23:59:59 GMT"}) {
        SCOPED_TRACE(date);
        engine::Log::clear();
        ClockServer server(date);
        openHub(server.url());
        ASSERT_TRUE(runUntilWall([&] { return engine::Log::contains("is outside the years 2024 to 2099"); }));
        h.runFrames(3);
        EXPECT_TRUE(probe()->updates.empty());
        EXPECT_FALSE(hub->isTimeLoaded());
    }
}

TEST_F(HubClockTest, RegainingFocusFetchesAgain) {
    ClockServer server("Tue, 22 Dec 2026 20:38:04 GMT");
    openHub(server.url());
    ASSERT_TRUE(waitForUpdate());
    engine::App::notifyFocus(false);
    h.runFrames(2);
    EXPECT_EQ(server.requests, 1) << "going into the background fetches nothing";
    engine::App::notifyFocus(true);
    ASSERT_TRUE(waitForUpdate(2));
    EXPECT_EQ(probe()->updates, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_EQ(server.requests, 2);
}

TEST_F(HubClockTest, ABadServerAddressInTheConfigFallsBackToTheShippedServer) {
    engine::Log::clear();
    openHub("ftp://clock.example/");
    EXPECT_TRUE(engine::Log::contains(
        "config \"clock.server\" is not an http or https address (\"ftp://clock.example/\"); using " +
            std::string(MapManager::kDefaultClockServer),
        engine::LogLevel::Error));
    // Tests reach only 127.0.0.1, so the public server is not reached: the hub goes on without a clock.
    ASSERT_TRUE(waitForUpdate());
    EXPECT_EQ(probe()->updates, std::vector<std::string>{"noload"});
}

TEST(HubClockConfig, TheShippedConfigNamesTheDefaultPublicServer) {
    gametest::GameHarness h;
    std::string shipped = engine::Config::getString(MapManager::kClockServerKey);
    EXPECT_EQ(shipped, MapManager::kDefaultClockServer);
    EXPECT_EQ(shipped.rfind("https://", 0), 0u) << "players reach the clock over https";
}

// The whole-second tick, without a network: it runs at once on the first frame, once per frame at most,
// and not in frames that stay inside the same second.
TEST(HubClockTick, AtMostOneSecondPerFrameAndOneAtOnce) {
    engine::testing::HarnessOptions options;
    options.frameTime = 0.25;
    gametest::GameHarness h(options);
    MapManager* hub = nullptr;
    h.loadScene("Hub", [&](engine::Scene&) { hub = &GameObject::create("Hub").addComponent<MapManager>(); });
    h.runFrames(1);
    EXPECT_EQ(hub->currentdate.secondsSinceYearOne(), 1) << "the first frame ticks at once";
    h.runFrames(3);  // 0.25 .. 1.0 s: the second is reached on the fourth frame
    EXPECT_EQ(hub->currentdate.secondsSinceYearOne(), 2);
    // Ten times the speed: a frame now covers 2.5 s of scene time, and still ticks once.
    engine::Time::setTimeScale(10);
    h.runFrames(4);
    EXPECT_EQ(hub->currentdate.secondsSinceYearOne(), 6);
}

}  // namespace
