#pragma once
// A small W3C WebDriver client for Debian's chromium-driver, over cpp-httplib: it starts chromedriver,
// opens a headless Chromium with its own profile folder, and offers what the page's tests need (open an
// address, run a script, touch the page, read the browser's log).
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace web {

using Json = nlohmann::json;

inline int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

inline std::string base64Decode(const std::string& in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::string out;
    int bits = 0, buffer = 0;
    for (char c : in) {
        int v = value(c);
        if (v < 0) continue;
        buffer = (buffer << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xff));
        }
    }
    return out;
}

class WebDriver {
public:
    // Starts chromedriver and a headless Chromium of `width` × `height` CSS pixels using `profile`, with
    // `pixelRatio` device pixels to a CSS pixel (a phone's screen has 2 or 3).
    WebDriver(const std::filesystem::path& profile, int width, int height, double pixelRatio = 1)
        : port_(freePort()) {
        std::string program = "chromedriver", portArg = "--port=" + std::to_string(port_), quiet = "--silent";
        char* argv[] = {program.data(), portArg.data(), quiet.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start chromedriver");
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(120, 0);
        for (int i = 0; i < 300 && !client_->Get("/status"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Json args = {"--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--no-first-run",
                     "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                     // Sound as a phone's browser allows it: only after the player has touched the page.
                     "--user-data-dir=" + profile.string(), "--autoplay-policy=user-gesture-required",
                     "--force-device-scale-factor=" + std::to_string(pixelRatio),
                     // WebGL drawn on the processor (this machine has no GPU for the browser).
                     "--enable-unsafe-swiftshader"};
        Json caps = {{"capabilities",
                      {{"alwaysMatch",
                        {{"browserName", "chrome"},
                         {"goog:chromeOptions", {{"binary", "/usr/bin/chromium"}, {"args", args}}},
                         {"goog:loggingPrefs", {{"browser", "ALL"}}}}}}}};
        Json v = call("POST", "/session", caps);
        session_ = v.value("sessionId", "");
        if (session_.empty()) throw std::runtime_error("no browser session: " + v.dump());
    }
    ~WebDriver() {
        if (!session_.empty()) call("DELETE", "/session/" + session_, nullptr);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    void open(const std::string& url) { command("POST", "/url", {{"url", url}}); }
    // Runs `script` (a function body; `arguments` holds `args`) in the page and returns what it returns.
    Json run(const std::string& script, Json args = Json::array()) {
        return command("POST", "/execute/sync", {{"script", script}, {"args", args}});
    }
    // Runs `script` until it returns something true, at most `seconds`; that value, or null.
    Json waitFor(const std::string& script, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Json v = run(script);
            if (!v.is_null() && v != false && v != 0 && v != "") return v;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }
    // A finger's tap at page pixel (x, y): a real touch as the browser delivers it.
    void tap(double x, double y) {
        Json finger = {{"type", "pointer"},
                       {"id", "finger"},
                       {"parameters", {{"pointerType", "touch"}}},
                       {"actions",
                        {{{"type", "pointerMove"}, {"duration", 0}, {"x", int(x)}, {"y", int(y)}},
                         {{"type", "pointerDown"}, {"button", 0}},
                         {{"type", "pause"}, {"duration", 100}},
                         {{"type", "pointerUp"}, {"button", 0}}}}};
        command("POST", "/actions", {{"actions", {finger}}});
        command("DELETE", "/actions", nullptr);
    }
    // How many windows and tabs the browser has open.
    size_t windowCount() {
        Json v = command("GET", "/window/handles", nullptr);
        return v.is_array() ? v.size() : 0;
    }
    // The page as the browser shows it, PNG bytes.
    std::string screenshot() {
        std::string b64 = command("GET", "/screenshot", nullptr).get<std::string>();
        return base64Decode(b64);
    }
    // The browser's console lines since the last call.
    std::string log() {
        std::string out;
        Json v = command("POST", "/se/log", {{"type", "browser"}});
        if (v.is_array())
            for (auto& e : v) out += e.value("message", "") + "\n";
        return out;
    }

private:
    Json command(const std::string& method, const std::string& path, Json body) {
        Json v = call(method, "/session/" + session_ + path, body);
        if (v.is_object() && v.contains("value")) {
            Json value = v["value"];
            if (value.is_object() && value.contains("error"))
                throw std::runtime_error(method + " " + path + ": " + value.value("message", value.dump()));
            return value;
        }
        return nullptr;
    }
    Json call(const std::string& method, const std::string& path, const Json& body) {
        httplib::Result r = method == "GET"      ? client_->Get(path)
                            : method == "DELETE" ? client_->Delete(path)
                                                 : client_->Post(path, body.dump(), "application/json");
        if (!r) throw std::runtime_error(method + " " + path + ": chromedriver did not answer");
        Json v = Json::parse(r->body, nullptr, false);
        if (path == "/session" && v.contains("value")) return v["value"];
        return v;
    }

    int port_;
    pid_t pid_ = -1;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

}  // namespace web
