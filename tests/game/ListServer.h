/*
 * Runs a small HTTP server on its own thread inside the test process and builds the JSON it
 * serves. The constructor registers the routes, binds a port, starts the thread and returns once
 * the server is running, so `host()` can be used at once. Request handlers run on the server's
 * threads while the test runs on its own, so the list body is shared under a mutex and the hit
 * counters are atomic. `app`, `list` and `sevenApps` only produce text; a test passes it to
 * `setBody` before the list is requested.
 */
#pragma once
// The maker's list server on 127.0.0.1 for the promoted-apps tests: "/base/game1.txt" and a few icons,
// counting what is asked of it, and helpers that write list bodies.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace gametest {

// The encoded bytes can include zeros, so the string is built from the iterator range and keeps
// its full length.
inline std::string png(int w, int h) {
    engine::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, {0.9f, 0.2f, 0.1f, 1});
    auto bytes = t.encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// The maker's list server: "/base/game1.txt" and a few icons, counting what is asked of it.
class ListServer {
public:
    ListServer() {
        server.Get("/base/game1.txt", [this](const httplib::Request&, httplib::Response& res) {
            ++listHits;
            std::lock_guard lock(mutex);
            res.set_content(body, "text/plain");
        });
        server.Get("/icons/good.png", [this](const httplib::Request&, httplib::Response& res) {
            ++iconHits;
            res.set_content(png(8, 8), "image/png");
        });
        server.Get("/icons/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++iconHits;
            // The text opens with the PNG signature, so a look at the first bytes accepts it and
            // only decoding fails.
            res.set_content("\x89PNG\r\n\x1a\nnot a picture at all", "image/png");
        });
        // A picture whose header claims 100000 × 100000 pixels.
        server.Get("/icons/bomb.png", [this](const httplib::Request&, httplib::Response& res) {
            ++iconHits;
            std::string p = png(8, 8);
            // In a PNG the width starts at byte 16 and the height at byte 20, after the 8-byte
            // signature and the chunk's length and type. The explicit length of 4 matters because
            // the value begins with a zero byte.
            for (int at : {16, 20}) p.replace(size_t(at), 4, std::string("\x00\x01\x86\xa0", 4));
            res.set_content(p, "image/png");
        });
        server.Get("/icons/none.png", [this](const httplib::Request&, httplib::Response& res) {
            // A missing icon still counts as a request.
            ++iconHits;
            res.status = 404;
        });
        // The system picks a free port, so servers running side by side do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        // `listen_after_bind` blocks until `stop()`, hence the separate thread.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ListServer() {
        // Stopping comes first; otherwise the join would wait forever on the listening loop.
        server.stop();
        thread.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port); }
    void setBody(std::string b) {
        std::lock_guard lock(mutex);
        body = std::move(b);
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::string body;
    std::atomic<int> listHits{0}, iconHits{0};
};

// The arguments are pasted in unescaped, so a quote or backslash in them would break the JSON.
inline std::string app(int i, const std::string& package, const std::string& icon = "/icons/good.png") {
    return R"({"id": )" + std::to_string(i) + R"(, "name1": "Game )" + std::to_string(i) +
           R"(", "packageName": ")" + package + R"(", "icon": ")" + icon +
           R"(", "priority": 1, "extra": [1, 2]})";
}

// An empty vector still gives a valid body with an empty "appsads" array.
inline std::string list(const std::vector<std::string>& apps) {
    std::string s = R"({"version": 3, "appsads": [)";
    for (size_t i = 0; i < apps.size(); ++i) s += (i ? ", " : "") + apps[i];
    return s + "]}";
}

// Seven apps, one of them the game's own.
inline std::string sevenApps() {
    std::vector<std::string> apps;
    // The game's own package is number 4, in the middle, so cutting off either end of the list
    // would not remove it.
    for (int i = 1; i <= 7; ++i)
        apps.push_back(app(i, i == 4 ? "com.example.emberloft" : "com.maker.game" + std::to_string(i)));
    return list(apps);
}

}  // namespace gametest
