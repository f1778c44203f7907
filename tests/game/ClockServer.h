#pragma once
// A web server on 127.0.0.1 that plays the internet clock: its root answers with a "Date" header holding
// the UTC time the test sets (or without one, as a server that gives no date).
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/HttpDate.h"
#include "engine/time/DateTime.h"

namespace gametest {

class ClockServer {
public:
    explicit ClockServer(engine::DateTime utc) : utc_(utc) {
        server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (sendsDate_) res.set_header("Date", engine::HttpDate::format(utc_));
            res.set_content("clock", "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds the shutdown up
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ClockServer() {
        server_.stop();
        thread_.join();
    }
    ClockServer(const ClockServer&) = delete;
    ClockServer& operator=(const ClockServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void set(engine::DateTime utc) {
        std::lock_guard lock(mutex_);
        utc_ = utc;
    }
    void move(long long seconds) {
        std::lock_guard lock(mutex_);
        utc_ = utc_.addSeconds(seconds);
    }
    engine::DateTime utc() const {
        std::lock_guard lock(mutex_);
        return utc_;
    }
    void sendDate(bool on) {
        std::lock_guard lock(mutex_);
        sendsDate_ = on;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    engine::DateTime utc_;
    bool sendsDate_ = true;
};

// Runs frames of `h` until `done` holds, letting real time pass between them: the clock server answers in
// real time, however fast the frames run. False after `wallSeconds` without it.
template <class Harness, class Done>
bool runUntilAnswered(Harness& h, Done done, double wallSeconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        h.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace gametest
