#pragma once
// A web server on 127.0.0.1 that plays the internet clock: its root answers with a "Date" header holding
// the UTC time the test sets, or a header text of the test's own (a garbled date, none at all), or holds
// every request until the server stops (a server that never answers). It may also answer with an error
// status, or refuse HEAD with 405 (dated or bare) while it answers GET.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpDate.h"
#include "engine/time/DateTime.h"

namespace gametest {

class ClockServer {
public:
    explicit ClockServer(engine::DateTime utc) : utc_(utc) { start(); }
    // The "Date" header is `header` word for word ("" sends none); `hang` holds every request.
    explicit ClockServer(std::string header, bool hang = false) : header_(std::move(header)), hang_(hang) {
        start();
    }
    ~ClockServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    ClockServer(const ClockServer&) = delete;
    ClockServer& operator=(const ClockServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void set(engine::DateTime utc) {
        std::lock_guard lock(mutex_);
        utc_ = utc;
        header_.reset();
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
    // Every answer carries this status (a server error still dates its answer).
    void answerWith(int status) {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    // HEAD is refused with 405, its answer dated or bare; GET is answered as before.
    void refuseHead(bool dated) {
        std::lock_guard lock(mutex_);
        refuseHead_ = true;
        refusalDated_ = dated;
    }
    // Requests answered (or held) so far, HEAD and GET alike.
    std::atomic<int> requests{0};
    // The method of the last request ("HEAD", "GET").
    std::string lastMethod() const {
        std::lock_guard lock(mutex_);
        return lastMethod_;
    }

private:
    void start() {
        server_.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            std::unique_lock lock(mutex_);
            lastMethod_ = req.method;
            if (hang_) released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            std::string date = header_ ? *header_ : engine::HttpDate::format(utc_);
            const bool refused = refuseHead_ && req.method == "HEAD";
            if (sendsDate_ && !date.empty() && (!refused || refusalDated_)) res.set_header("Date", date);
            res.status = refused ? 405 : status_;
            res.set_content(refused ? "HEAD is not allowed" : "clock", "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds the shutdown up
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    engine::DateTime utc_;
    std::optional<std::string> header_;
    bool hang_ = false;
    bool sendsDate_ = true;
    int status_ = 200;
    bool refuseHead_ = false;
    bool refusalDated_ = false;
    bool stopping_ = false;
    std::string lastMethod_;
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
