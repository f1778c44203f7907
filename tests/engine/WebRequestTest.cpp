// Web requests against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/net/NetSubsystem.h"
#include "engine/net/WebRequest.h"
#include "engine/object/Component.h"
#include "engine/object/Instantiate.h"
#include "engine/testing/Harness.h"

using namespace engine;
using Harness = engine::testing::Harness;

namespace {

// Fills a w by h image with one RGBA colour (200, 10, 30, 255) and returns it encoded as a PNG.
// PNG loses nothing, so a test can compare decoded bytes exactly: pngOf(3, 2) starts from 3 * 2 *
// 4 = 24 bytes and must decode to the same 24.
std::string pngOf(int w, int h) {
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = 10;
        px[i + 2] = 30;
        px[i + 3] = 255;
    }
    std::string out;
    // The encoder hands its output to the callback, which appends it to `out` through the context
    // pointer. The last argument is the length of a row in bytes, four per pixel with no padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// A server on a free port of 127.0.0.1, run on its own thread for the test's lifetime.
class TestServer {
public:
    // Registers the routes, binds, then starts the listening thread. Binding comes first so that
    // `port` is set before url() can be called, and the wait for is_running() means a test may
    // send as soon as the constructor returns.
    TestServer() {
        server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Tue, 22 Dec 2026 20:38:04 GMT");
            res.set_header("X-Custom-Thing", "one");
            res.set_content("root", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            // This header exists on the first hop only, so a test can tell whether headers of the
            // redirect itself leak into the final response.
            res.set_header("X-Hop", "first");
            res.set_redirect("/");
        });
        server.Get("/loop",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // The same date as on "/", so that its absence after a cut-off download shows the
            // headers were dropped, not that they were never sent.
            res.set_header("Date", "Tue, 22 Dec 2026 20:38:04 GMT");
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Holds the handler until releaseSlow() or for 5 seconds at most. The predicate is
            // checked before waiting, so a request that arrives after the release answers at once,
            // and a spurious wake-up goes back to waiting.
            released.wait_for(lock, std::chrono::seconds(5), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(pngOf(3, 2), "image/png");
        });
        // Serves two refusals: 300 * 300 = 90000 pixels is over a limit of 10000, and the encoded
        // file is also longer than a 64-byte limit.
        server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(pngOf(300, 300), "image/png");
        });
        server.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            // The body opens with the real PNG signature, so looking at the first bytes or the
            // content type is not enough to reject it; the decoding has to fail.
            res.set_content("\x89PNG\r\n\x1a\nthis is not really a picture", "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: a handler still held on "/slow" would keep the server's thread busy for
    // up to 5 seconds, so it is released before the stop. The join comes last, because the thread
    // uses the members that are destroyed afterwards.
    ~TestServer() {
        releaseSlow();
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Lets every request held on "/slow" answer.
    void releaseSlow() {
        {
            // The flag changes under the mutex so that a handler between checking it and going to
            // sleep can't miss the notification. It is never set back, so one call opens "/slow"
            // for the rest of the server's life.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }

    // Public because some tests add routes of their own that need the port, which is known only
    // after construction.
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

// Leaves the port at zero in the bind, which makes the system choose a free one, reads the choice
// back with getsockname and closes the socket. As listen() is never called, a connection to that
// port is refused.
int freePortNobodyListensOn() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Runs frames, a little real time apart, until `done()` holds (at most `seconds` of real time).
template <class Done>
bool runUntil(Harness& h, Done done, double seconds = 5) {
    // The steady clock keeps the limit right even if the system time is changed during the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so a condition that already holds runs no
    // frame at all. The short sleep below gives the server's threads real time to answer.
    while (!done() && std::chrono::steady_clock::now() < until) {
        h.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked again rather than returning false on timeout, so a condition met by the very last
    // frame still counts.
    return done();
}

// Runs frames until the request is done (at most `seconds` of real time).
bool finish(Harness& h, const WebRequest& r, double seconds = 5) {
    return runUntil(
        h, [&] { return r.isDone(); }, seconds);
}

// Sends a text request to `url` and runs frames until it is done; the caller asserts isDone().
WebRequest fetched(Harness& h, std::string url) {
    auto r = WebRequest::get(std::move(url));
    r.send();
    finish(h, r);
    return r;
}

// Logs the outcome of one request from inside a coroutine: the body on success, otherwise "error:"
// and the message. `log` must be set before fetch() runs and must stay alive until the coroutine
// has ended or its owner is gone.
class Fetcher : public Behaviour {
public:
    std::string url;
    std::vector<std::string>* log = nullptr;
    Routine fetch() {
        auto r = WebRequest::get(url);
        co_await r.send();
        log->push_back(r.isSuccess() ? r.text() : "error:" + r.error());
    }
};

// An error that says how long curl waited would differ between two runs of the same seed.
bool saysHowLong(const std::string& error) {
    // Matches a number, one space and a unit, as in "after 301 ms"; a message such as "Timeout"
    // passes.
    return std::regex_search(error, std::regex("[0-9]+ (ms|milliseconds)"));
}

}  // namespace

TEST(WebRequest, TextResponseHeadersAndStatus) {
    TestServer server;
    Harness h;
    auto r = fetched(h, server.url("/"));
    ASSERT_TRUE(r.isDone());
    EXPECT_TRUE(r.isSuccess());
    EXPECT_EQ(r.responseCode(), 200);
    EXPECT_EQ(r.text(), "root");
    // Header names match whatever their case.
    EXPECT_EQ(r.header("date").value_or(""), "Tue, 22 Dec 2026 20:38:04 GMT");
    EXPECT_EQ(r.header("DATE").value_or(""), "Tue, 22 Dec 2026 20:38:04 GMT");
    EXPECT_EQ(r.header("x-custom-THING").value_or(""), "one");
    EXPECT_FALSE(r.header("x-absent").has_value());
    EXPECT_TRUE(r.error().empty());
}

TEST(WebRequest, FailuresAreErrorsNeverSuccess) {
    TestServer server;
    // A port that nothing listens on: bind one, then close it.
    int closedPort = freePortNobodyListensOn();
    struct Case {
        const char* name;
        std::string url;
        WebResult expected;
        // Zero means the response code is not checked for this case.
        long code;
    };
    std::vector<Case> cases = {
        {"404", server.url("/missing"), WebResult::HttpError, 404},
        {"500", server.url("/broken"), WebResult::HttpError, 500},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", WebResult::NetworkError, 0},
        {"redirect loop", server.url("/loop"), WebResult::NetworkError, 0},
        {"not http", "file:///etc/passwd", WebResult::NetworkError, 0},
        {"not a url", "nonsense", WebResult::NetworkError, 0},
    };
    Harness h;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = fetched(h, c.url);
        ASSERT_TRUE(r.isDone());
        EXPECT_EQ(r.result(), c.expected);
        EXPECT_FALSE(r.isSuccess());
        EXPECT_TRUE(r.isError());
        EXPECT_FALSE(r.error().empty());
        EXPECT_FALSE(saysHowLong(r.error())) << r.error();
        if (c.code) {
            EXPECT_EQ(r.responseCode(), c.code);
        }
    }
}

TEST(WebRequest, TimeoutAndOversizedBodyAreNetworkErrors) {
    TestServer server;
    Harness h;
    auto slow = WebRequest::get(server.url("/slow"));
    // 0.3 seconds runs out long before the server's own 5-second hold, so the timeout decides the
    // outcome.
    slow.setTimeout(0.3).send();
    auto big = WebRequest::get(server.url("/big"));
    // The body is 64 * 1024 = 65536 bytes, far over this limit of 1000.
    big.setMaxBytes(1000).send();
    ASSERT_TRUE(finish(h, slow));
    ASSERT_TRUE(finish(h, big));
    EXPECT_TRUE(slow.isNetworkError());
    // The first letter is left out so that both "Timeout" and "timeout" match.
    EXPECT_NE(slow.error().find("imeout"), std::string::npos) << slow.error();
    EXPECT_FALSE(saysHowLong(slow.error())) << slow.error();
    EXPECT_TRUE(big.isNetworkError());
    EXPECT_TRUE(big.text().empty());
    // Headers of a response that was cut off do not count (the clock reads "date" only from real answers).
    EXPECT_FALSE(big.header("date").has_value());
    EXPECT_EQ(big.responseCode(), 0);
}

// A timeout set far past any wait (1e300 s from a config file) is a day, not a number that does not fit.
TEST(WebRequest, AnAbsurdTimeoutStillLetsTheAnswerArrive) {
    TestServer server;
    Harness h;
    auto r = WebRequest::get(server.url("/"));
    r.setTimeout(1e300);
    r.send();
    finish(h, r);
    ASSERT_TRUE(r.isDone());
    EXPECT_TRUE(r.isSuccess()) << r.error();
}

TEST(WebRequest, RedirectIsFollowedAndOnlyTheFinalHeadersCount) {
    TestServer server;
    Harness h;
    auto r = fetched(h, server.url("/redirect"));
    ASSERT_TRUE(r.isDone());
    EXPECT_TRUE(r.isSuccess());
    EXPECT_EQ(r.text(), "root");
    EXPECT_FALSE(r.header("x-hop").has_value());
    EXPECT_TRUE(r.header("date").has_value());
}

// A request that stays on its host follows a redirect on that host, and fails on one to another host
// (here the same machine by another name, which would otherwise answer).
TEST(WebRequest, ARequestThatStaysOnItsHostRefusesARedirectToAnother) {
    TestServer server;
    const std::string other = "http://localhost:" + std::to_string(server.port) + "/";
    server.server.Get("/other",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(other); });
    server.server.Get("/same", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("HTTP://127.0.0.1:" + std::to_string(server.port) + "/");
    });
    Harness h;
    struct Case {
        const char* path;
        bool stay, ok;
    };
    // "/other" runs both ways to show that stayOnHost() alone causes the refusal. "/redirect"
    // gives a relative target, and "/same" an absolute one with an upper-case scheme; both must
    // still count as the same host.
    for (Case c : {Case{"/other", false, true},
                   {"/other", true, false},
                   {"/redirect", true, true},
                   {"/same", true, true}}) {
        auto r = WebRequest::get(server.url(c.path));
        if (c.stay) r.stayOnHost();
        r.send();
        finish(h, r);
        ASSERT_TRUE(r.isDone());
        EXPECT_EQ(r.isSuccess(), c.ok) << c.path << " " << c.stay << ": " << r.error();
        if (c.ok) EXPECT_EQ(r.text(), "root");
        else EXPECT_NE(r.error().find("may not leave the request's host"), std::string::npos) << r.error();
    }
}

TEST(WebRequest, PictureDecodesAndBadPicturesAreRefused) {
    TestServer server;
    Harness h;
    auto good = WebRequest::getTexture(server.url("/picture.png"));
    good.send();
    auto huge = WebRequest::getTexture(server.url("/huge.png"));
    huge.setMaxPixels(100 * 100).send();
    auto garbage = WebRequest::getTexture(server.url("/garbage.png"));
    garbage.send();
    auto tooManyBytes = WebRequest::getTexture(server.url("/huge.png"));
    // The byte limit stops the download itself, hence a network error below, while the pixel limit
    // and the broken file are data errors found in a body that did arrive.
    tooManyBytes.setMaxBytes(64).send();
    auto notFound = WebRequest::getTexture(server.url("/missing"));
    notFound.send();
    for (auto* r : {&good, &huge, &garbage, &tooManyBytes, &notFound}) ASSERT_TRUE(finish(h, *r));

    ASSERT_TRUE(good.isSuccess()) << good.error();
    EXPECT_EQ(good.pictureWidth(), 3);
    EXPECT_EQ(good.pictureHeight(), 2);
    ASSERT_EQ(good.pictureRgba().size(), 3u * 2u * 4u);
    EXPECT_EQ(good.pictureRgba()[0], 200);
    EXPECT_EQ(good.pictureRgba()[3], 255);

    EXPECT_TRUE(huge.isDataError());
    EXPECT_TRUE(garbage.isDataError());
    EXPECT_TRUE(tooManyBytes.isNetworkError());
    EXPECT_TRUE(notFound.isHttpError());
    for (auto* r : {&huge, &garbage, &tooManyBytes, &notFound}) {
        EXPECT_TRUE(r->pictureRgba().empty());
        EXPECT_FALSE(r->error().empty());
    }
}

TEST(WebRequest, RoutineResumesAtAFrameBoundaryInSendOrder) {
    TestServer server;
    Harness h;
    std::vector<std::string> log;
    auto& go = h.createObject("fetcher");
    auto& a = go.addComponent<Fetcher>();
    auto& b = go.addComponent<Fetcher>();
    a.url = server.url("/slow");
    a.log = &log;
    b.url = server.url("/");
    b.log = &log;
    h.runFrames(1);
    a.startCoroutine(a.fetch());
    b.startCoroutine(b.fetch());
    // Nothing completes inside the frame that sent it.
    EXPECT_TRUE(log.empty());
    // Stops at the first entry. "/slow" is still held at that point, so exactly one entry is
    // expected.
    runUntil(h, [&] { return !log.empty(); });
    // The quick request ends first even though the slow one was sent before it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "root");
    server.releaseSlow();
    runUntil(h, [&] { return log.size() >= 2; });
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "late");
}

TEST(WebRequest, OwnerDestroyedMidFlightIsSafe) {
    TestServer server;
    Harness h;
    std::vector<std::string> log;
    auto& go = h.createObject("fetcher");
    auto& f = go.addComponent<Fetcher>();
    f.url = server.url("/slow");
    f.log = &log;
    h.runFrames(1);
    f.startCoroutine(f.fetch());
    h.runFrames(2);
    // The owner goes while its request is still held by the server. Only after two more frames is
    // the answer released, so it arrives with no coroutine left to resume.
    destroy(go);
    h.runFrames(2);
    server.releaseSlow();
    auto* net = NetSubsystem::current();
    ASSERT_NE(net, nullptr);
    // The request must still drain from the subsystem without its owner, while the empty log shows
    // that the coroutine never continued.
    runUntil(h, [&] { return net->pendingCount() == 0; });
    EXPECT_EQ(net->pendingCount(), 0);
    EXPECT_TRUE(log.empty());
}

TEST(WebRequest, OfflineModeFailsAtTheNextFrameWithoutTheNetwork) {
    TestServer server;
    Harness h;
    NetSubsystem::current()->setOffline(true);
    auto r = WebRequest::get(server.url("/"));
    auto awaiter = r.send();
    // Even a failure known in advance is not ready at once: an awaiting coroutine would suspend,
    // and the result comes with the next frame, as it does for real requests.
    EXPECT_FALSE(awaiter.await_ready());
    h.runFrames(1);
    EXPECT_TRUE(r.isDone());
    EXPECT_TRUE(r.isNetworkError());
    EXPECT_EQ(r.responseCode(), 0);
}

// A run that may reach only this machine checks every hop: a redirect from 127.0.0.1 to another address
// (127.0.0.2 here, a server of its own) is refused with a clear error; one that stays on 127.0.0.1 is
// followed. With the restriction off (--net) the same redirect is followed.
TEST(WebRequest, ALoopbackOnlyRunRefusesRedirectsThatLeave127001) {
    httplib::Server elsewhere;
    elsewhere.Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("far", "text/plain"); });
    int farPort = elsewhere.bind_to_any_port("127.0.0.2");
    // Checked before the thread starts, because leaving the test with a joinable std::thread would
    // end the whole process.
    ASSERT_GT(farPort, 0);
    std::thread farThread([&] { elsewhere.listen_after_bind(); });
    while (!elsewhere.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TestServer server;
    const std::string far = "http://127.0.0.2:" + std::to_string(farPort) + "/";
    server.server.Get("/away",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(far); });
    {
        Harness h;
        NetSubsystem::current()->setLoopbackOnly(true);
        auto direct = fetched(h, far);
        ASSERT_TRUE(direct.isDone());
        EXPECT_TRUE(direct.isNetworkError());
        auto away = fetched(h, server.url("/away"));
        ASSERT_TRUE(away.isDone());
        EXPECT_TRUE(away.isNetworkError()) << away.text();
        EXPECT_NE(away.error().find("only reaches 127.0.0.1"), std::string::npos) << away.error();
        // The message has to name the refused address as well as the rule, so that the offending
        // hop can be found.
        EXPECT_NE(away.error().find("127.0.0.2"), std::string::npos) << away.error();
        EXPECT_TRUE(away.text().empty());
        auto home = fetched(h, server.url("/redirect"));
        ASSERT_TRUE(home.isDone());
        EXPECT_EQ(home.text(), "root");
    }
    {
        // The same redirect with the restriction off. Its success shows that the refusal above
        // came from the setting and not from an unreachable second server.
        Harness h;
        NetSubsystem::current()->setLoopbackOnly(false);
        auto away = fetched(h, server.url("/away"));
        ASSERT_TRUE(away.isDone());
        EXPECT_TRUE(away.isSuccess()) << away.error();
        EXPECT_EQ(away.text(), "far");
    }
    // Stopping makes listen_after_bind() return; without it the join would wait forever.
    elsewhere.stop();
    farThread.join();
}
