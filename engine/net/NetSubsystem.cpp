#include "engine/net/NetSubsystem.h"

#include <cctype>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/WebRequestState.h"
#include "engine/net/WebWorker.h"
#include "engine/object/Engine.h"
#include "engine/platform/Config.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// The URL without its query and fragment, for log lines (queries may carry ids).
std::string loggable(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }
std::string methodOf(const detail::WebRequestSettings& r) {
    return r.kind == detail::WebJobKind::Headers ? "HEAD" : "GET";
}

#ifdef __EMSCRIPTEN__
// Whether the URL's host is this machine: the host between "//" and the first of "/?#", after any
// "user@" (so "http://127.0.0.1@example.com/" is not), without its port.
bool isLoopback(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return false;
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    if (!host.empty() && host[0] == '[') host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
#else
// Whether the URL's host is this machine, as curl reads the URL (so "http://127.0.0.1@example.com/" is not).
bool isLoopback(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool loopback = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string h = host;
        loopback = h == "127.0.0.1" || h == "localhost" || h == "[::1]";
    }
    curl_free(host);
    curl_url_cleanup(u);
    return loopback;
}
#endif
}  // namespace

NetSubsystem::NetSubsystem() {
#ifndef __EMSCRIPTEN__
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
    offline_ = Config::getBool("net.offline", false);
}

NetSubsystem::~NetSubsystem() { shutdown(); }

NetSubsystem* NetSubsystem::current() {
    return Engine::exists() ? Engine::current().subsystem<NetSubsystem>() : nullptr;
}

void NetSubsystem::shutdown() {
    for (auto& p : pending_)
        if (p.job) p.job->cancelled = true;
    pending_.clear();
    worker_.reset();
}

void NetSubsystem::submit(const std::shared_ptr<detail::WebRequestState>& state) {
    auto job = std::make_shared<detail::WebJob>();
    job->sequence = nextSequence_++;
    job->request = state->request;
    Pending p{state, job, false, Time::frameCount(), false};
    if (offline_ || (loopbackOnly_ && !isLoopback(job->request.url))) {
        job->response.fail(
            WebResult::NetworkError,
            offline_
                ? "offline: web requests are turned off"
                : "offline: this run only reaches 127.0.0.1 (scripted, recorded and replayed runs and tests)");
        p.finished = true;
    } else {
        job->loopbackOnly = loopbackOnly_;
        if (!worker_) worker_ = std::make_unique<detail::WebWorker>();
        worker_->submit(job);
    }
    state->job = job;
    pending_.push_back(std::move(p));
}

void NetSubsystem::takeFinished() {
    if (!worker_) return;
    for (auto& job : worker_->takeFinished())
        for (auto& p : pending_)
            if (p.job == job) p.finished = true;
}

void NetSubsystem::waitFor(Pending& p) {
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(p.job->request.timeoutSeconds + 5);
    while (!p.finished && worker_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        takeFinished();
    }
    if (!p.finished)
        Log::warning("net: " + methodOf(p.job->request) + " " + loggable(p.job->request.url) +
                     " had not finished by the frame it was handed back on in "
                     "the recorded run; handed back when it does");
}

void NetSubsystem::beginFrame() {
    // Jobs of cancelled requests may still come back; taking them every frame lets them go.
    takeFinished();
    if (pending_.empty()) return;
    bool cancelledAny = false;
    // Hand back, in send order, every request that has finished by now.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->state.expired()) {
            it->job->cancelled = true;
            cancelledAny = true;
            it = pending_.erase(it);
        } else if (deliverySchedule_) {
            long due = deliverySchedule_(it->job->sequence);
            if (due >= 0 && due <= Time::frameCount() && !it->finished) waitFor(*it);
            if (due >= 0 && due <= Time::frameCount() && it->finished) {
                deliver(*it);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        } else if (lockstep_ && !it->outlivedWait) {
            if (Time::frameCount() > it->sentFrame && !it->finished) {
                waitFor(*it);
                // Still running after its timeout: handed back whenever it ends, without waiting again.
                it->outlivedWait = !it->finished;
            }
            if (Time::frameCount() > it->sentFrame && it->finished) {
                deliver(*it);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        } else if (it->finished) {
            deliver(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (cancelledAny && worker_) worker_->wake();
}

namespace {
// curl's messages say how long a failure took ("... after 12 ms: ..."); the log leaves that out, so that two
// runs of one seed log the same lines.
std::string withoutTiming(std::string text) {
    for (size_t at = text.find(" after "); at != std::string::npos; at = text.find(" after ", at + 1)) {
        size_t digits = at + 7, end = digits;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end > digits && text.compare(end, 3, " ms") == 0) text.erase(at, end + 3 - at);
    }
    return text;
}
}  // namespace

void NetSubsystem::deliver(Pending& p) {
    auto state = p.state.lock();
    if (!state) return;
    detail::WebJob& job = *p.job;
    if (deliveryObserver_) deliveryObserver_(job.sequence, Time::frameCount());
    state->job.reset();
    state->done = true;
    // The worker's hand-back (under its lock) is what makes the job's response safe to take here.
    state->response = std::move(job.response);
    detail::WebResponse& r = state->response;
    // A finished job that somehow names no ending must not read as still pending (nor as success).
    if (r.result == WebResult::Pending) r.result = WebResult::NetworkError;
    if (r.result == WebResult::Success)
        Log::debug("net: " + methodOf(state->request) + " " + loggable(state->request.url) + " -> " +
                   std::to_string(r.status));
    else
        Log::info("net: " + methodOf(state->request) + " " + loggable(state->request.url) +
                  " failed: " + withoutTiming(r.error));
}

}  // namespace engine
