/*
 * Runs HTTP transfers on one background thread with a libcurl multi handle. Submitted jobs enter
 * an inbox, the thread's loop turns them into transfers and drives them together, and ended ones
 * go to a finished list that the caller empties. One mutex guards the inbox, the finished list and
 * the stop flag; the map of running transfers belongs to the thread until it has been joined. The
 * curl callbacks run inside that loop, and those that refuse something leave a note in the
 * transfer, from which the final error text is made.
 */
#include "engine/net/WebWorker.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <regex>
#include <unordered_map>

#include "engine/net/WebPicture.h"

namespace engine::detail {
namespace {

// An easy handle has to leave its multi handle before this runs, which is why the loop and the
// destructor remove it first.
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;

// One transfer in flight: the job plus what libcurl writes into while it runs.
struct Transfer {
    // Shared with the main thread, which may set the cancelled flag while the transfer runs.
    std::shared_ptr<WebJob> job;
    EasyPtr easy;
    // libcurl keeps a pointer to this buffer, so it has to live as long as the easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Needed because curl reports a refused chunk only as a write error, which does not say why.
    bool tooLarge = false;
    std::string refusedAddress;  // a connection refused because it would leave this machine
    std::string leftHost;        // a redirect refused because it would leave the request's host
};

std::string lower(std::string s) {
    // tolower needs a value in the unsigned char range; a plain char above 127 could be negative.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Header lines arrive with their line ending, so " 12\r\n" becomes "12"; a string of blanks
// becomes empty.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// "scheme://host:port" of an absolute address, in lower case, the scheme's own port left out; "" for a
// relative one (which stays on the host by itself).
std::string originOf(std::string_view url, std::string_view baseScheme) {
    std::string scheme;
    if (url.substr(0, 2) == "//") {
        scheme = std::string(baseScheme);
        url.remove_prefix(2);
    } else if (size_t sep = url.find("://");
               sep != std::string_view::npos && url.find_first_of("/?#") > sep) {
        scheme = lower(std::string(url.substr(0, sep)));
        url.remove_prefix(sep + 3);
    } else {
        return "";
    }
    std::string host = lower(std::string(url.substr(0, url.find_first_of("/?#"))));
    if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if ((scheme == "http" && host.ends_with(":80")) || (scheme == "https" && host.ends_with(":443")))
        host.erase(host.rfind(':'));
    return scheme + "://" + host;
}

// Counts the bytes as they arrive, so the limit holds even when the server states no length. With
// a limit of 100 and 90 bytes stored, a chunk of 20 is refused whole; one of 10 still fits.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string& body = t->job->response.body;
    if (body.size() + n > t->job->request.maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    body.append(data, n);
    return n;
}

// Called by curl for each header line, the status line and the closing blank line included.
// Returning n accepts the line; another value aborts the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    auto& headers = t->job->response.headers;
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or a 100 Continue): only the final one's headers count.
        headers.clear();
        return n;
    }
    size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and is skipped here.
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string name = lower(trim(line.substr(0, colon)));
    std::string value = trim(line.substr(colon + 1));
    if (name == "location" && t->job->request.sameHost) {
        const std::string& url = t->job->request.url;
        const std::string scheme = lower(url.substr(0, url.find("://")));
        std::string to = originOf(value, scheme);
        if (!to.empty() && to != originOf(url, scheme)) {
            t->leftHost = to;
            return 0;  // aborts the transfer before the redirect is followed
        }
    }
    // Headers past the 256th are dropped without failing the transfer, which bounds the memory a
    // server can make this list take.
    if (headers.size() < 256) headers.emplace_back(std::move(name), std::move(value));
    return n;
}

// A nonzero return makes curl abort the transfer. Relaxed order is enough, since the flag
// announces no other data.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->job->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

// Opens each connection of a transfer that may reach only this machine: the first one and every redirect's,
// checked on the address actually connected to, so neither a redirect nor a name that resolves elsewhere
// leaves 127.0.0.1.
curl_socket_t openLoopbackSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(user);
    bool local = false;
    char text[INET6_ADDRSTRLEN] = "?";
    if (address->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
        local = in->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    } else if (address->family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
        local = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    }
    if (!local) {
        t->refusedAddress = text;
        return CURL_SOCKET_BAD;
    }
    // Close-on-exec keeps a child process from inheriting the connection.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// curl's messages say how long a connect or a timeout took ("... after 4 ms"); without that, a failed
// request logs the same text each time, and a seeded run's log stays the same from run to run.
std::string withoutTimings(const char* message) {
    // Built once and reused. "timed out after 10001 milliseconds with" becomes "timed out with".
    static const std::regex timing(" after [0-9]+ (ms|milliseconds)");
    return std::regex_replace(std::string(message), timing, "");
}

// Turns curl's outcome into the response's result, on the worker thread. The notes left by the
// callbacks are tested before curl's own text, because the code alone would only name a generic
// connect or write error.
void finishTransfer(Transfer& t, CURLcode code) {
    WebJob& job = *t.job;
    WebResponse& r = job.response;
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code != CURLE_OK) {
        if (!t.refusedAddress.empty()) {
            char* url = nullptr;
            curl_easy_getinfo(t.easy.get(), CURLINFO_EFFECTIVE_URL, &url);
            std::string where = url ? std::string(url).substr(0, std::string(url).find_first_of("?#")) : "?";
            r.fail(WebResult::NetworkError, "offline: this run only reaches 127.0.0.1, and " + where +
                                                " is at " + t.refusedAddress +
                                                " (a redirect may not leave this machine)");
        } else if (!t.leftHost.empty()) {
            r.fail(WebResult::NetworkError,
                   "a redirect may not leave the request's host (it led to another)");
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            r.fail(WebResult::NetworkError,
                   "response too large (over " + std::to_string(job.request.maxBytes) + " bytes)");
        else if (t.errorBuffer[0])
            r.fail(WebResult::NetworkError,
                   std::string(curl_easy_strerror(code)) + ": " + withoutTimings(t.errorBuffer));
        else r.fail(WebResult::NetworkError, curl_easy_strerror(code));
        // A cut-off response is no response: nothing of it may be read as if it had arrived.
        r.body.clear();
        r.headers.clear();
        r.status = 0;
        return;
    }
    // curl counts a 404 as a completed transfer, so the status has to be checked here. A text
    // request keeps the error page's body; for a picture it is no picture and is dropped.
    if (status >= 400) {
        r.fail(WebResult::HttpError, "HTTP " + std::to_string(status));
        if (job.request.kind == WebJobKind::Picture) r.body.clear();
        return;
    }
    if (status < 200) {
        r.fail(WebResult::NetworkError, "no final response (status " + std::to_string(status) + ")");
        return;
    }
    // Success has to be set first, because decodePicture changes the result only when it fails.
    r.result = WebResult::Success;
    if (job.request.kind == WebJobKind::Picture) decodePicture(job);
}

}  // namespace

struct WebWorker::Impl {
    // Declared first and so destroyed last, after the easy handles in `running`.
    MultiPtr multi{curl_multi_init()};
    std::mutex mutex;
    std::vector<std::shared_ptr<WebJob>> inbox;
    std::vector<std::shared_ptr<WebJob>> finished;
    bool stopping = false;
    // Worker-thread only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;

    // Runs on the worker thread without the lock held. Both failure paths put the job in the
    // finished list, so its sender still gets an answer.
    void start(std::shared_ptr<WebJob> job) {
        // Held by pointer, so the address given to curl as callback data stays the same when the
        // map rehashes.
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->easy.reset(curl_easy_init());
        CURL* e = t->easy.get();
        WebJob& j = *t->job;
        if (!e) {
            j.response.fail(WebResult::NetworkError, "cannot create a transfer");
            std::lock_guard lock(mutex);
            finished.push_back(std::move(t->job));
            return;
        }
        // From a millisecond to a day: a setting of 1e300 or not a number would not fit a long.
        const double wantedMs = j.request.timeoutSeconds * 1000.0;
        // 2.5 seconds gives 2500 and 0.0004 gives 1. Not-a-number fails the comparison and also
        // gives 1, and larger values stop at 86400000.
        long timeoutMs = wantedMs >= 1 ? long(std::min(wantedMs, 86400000.0)) : 1L;
        curl_easy_setopt(e, CURLOPT_URL, j.request.url.c_str());
        if (j.request.kind == WebJobKind::Headers) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // The scheme was checked only for the first address; this holds redirects to the same two
        // schemes.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // Has to agree with WebRequest::kMaxRedirects. The cast matters because curl reads this
        // variadic argument as a long.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(5));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Keeps curl from using signals for timeouts, which do not work well in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Emberloft/1.0");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // Our own machine is never reached through a proxy.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // Ends a transfer early when the server states a length over the limit; onBody catches the
        // bodies whose length is not stated.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(j.request.maxBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // Without this, curl would not call onProgress.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        if (j.loopbackOnly) {
            curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &openLoopbackSocket);
            curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
        }
        if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
            j.response.fail(WebResult::NetworkError, "cannot start the transfer");
            std::lock_guard lock(mutex);
            finished.push_back(std::move(t->job));
            return;
        }
        running.emplace(e, std::move(t));
    }
};

WebWorker::WebWorker() : impl_(std::make_unique<Impl>()) {
    // Started in the body, when impl_ already exists, because run() uses it at once.
    thread_ = std::thread([this] { run(); });
}

// The order matters: set the flag under the lock, wake the thread out of its poll, then join it.
// Only after that may `running` be touched from here. Transfers still in flight are dropped
// without a result.
WebWorker::~WebWorker() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    for (auto& [easy, t] : impl_->running) curl_multi_remove_handle(impl_->multi.get(), easy);
    impl_->running.clear();
}

void WebWorker::submit(std::shared_ptr<WebJob> job) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->inbox.push_back(std::move(job));
    }
    // Without the wake, a new job could wait until the current poll times out, up to 200 ms.
    wake();
}

// Empties the list and returns the jobs in the order they ended, which need not be the order they
// were sent. Taking the lock also makes the worker's writes to each response visible to the
// caller.
std::vector<std::shared_ptr<WebJob>> WebWorker::takeFinished() {
    std::lock_guard lock(impl_->mutex);
    return std::exchange(impl_->finished, {});
}

// curl_multi_wakeup may be called from another thread while the worker polls. A wake that comes
// just before the poll is not lost: the next poll returns at once.
void WebWorker::wake() {
    if (impl_->multi) curl_multi_wakeup(impl_->multi.get());
}

void WebWorker::run() {
    Impl& m = *impl_;
    if (!m.multi) return;
    for (;;) {
        std::vector<std::shared_ptr<WebJob>> incoming;
        {
            std::lock_guard lock(m.mutex);
            if (m.stopping) return;
            // Swapping the inbox out lets the transfers start without the lock, which start()
            // takes itself when it fails.
            incoming.swap(m.inbox);
        }
        for (auto& job : incoming) m.start(std::move(job));

        // Cancelled jobs are dropped without a result: nobody is left to read it.
        for (auto it = m.running.begin(); it != m.running.end();) {
            if (it->second->job->cancelled.load(std::memory_order_relaxed)) {
                curl_multi_remove_handle(m.multi.get(), it->first);
                // Erasing destroys the easy handle, so it has to follow the removal from the multi
                // handle; erase returns the next entry to look at.
                it = m.running.erase(it);
            } else {
                ++it;
            }
        }

        int stillRunning = 0;
        // Does not block: it moves each transfer on as far as it can, running the callbacks on
        // this thread.
        curl_multi_perform(m.multi.get(), &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.multi.get(), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied now because the message is no longer valid once its handle is removed from
            // the multi handle.
            CURLcode code = msg->data.result;
            auto it = m.running.find(easy);
            if (it == m.running.end()) continue;
            // Taken out of the map before the entry is erased, so the transfer lives until the end
            // of this turn.
            std::unique_ptr<Transfer> t = std::move(it->second);
            m.running.erase(it);
            curl_multi_remove_handle(m.multi.get(), easy);
            // A transfer aborted by onProgress also ends here and leaves no result.
            if (t->job->cancelled.load()) continue;
            // Done before the lock is taken: decoding a picture can take long, and submit() and
            // takeFinished() would have to wait for it.
            finishTransfer(*t, code);
            std::lock_guard lock(m.mutex);
            m.finished.push_back(std::move(t->job));
        }
        // Sleeps until there is network activity, a wake or 200 ms have passed. The limit also
        // bounds how long a cancelled flag set without a wake goes unseen.
        curl_multi_poll(m.multi.get(), nullptr, 0, 200, nullptr);
    }
}

}  // namespace engine::detail
