// The browser's network side: every transfer is a fetch of the page's own browser (emscripten_fetch),
// run beside the game and finished in a callback on the main thread between frames, so the worker needs
// no thread of its own. Redirects are the browser's: it follows them itself and says only where it ended.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/net/WebPicture.h"
#include "engine/net/WebWorker.h"

namespace engine::detail {
namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// "name: value" lines as the browser hands them over, names in lower case.
void readHeaders(emscripten_fetch_t* f, WebResponse& r) {
    size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0) return;
    std::string text(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    text.resize(n);
    size_t at = 0;
    while (at < text.size() && r.headers.size() < 256) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        std::string name = trim(line.substr(0, colon));
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        r.headers.emplace_back(std::move(name), trim(line.substr(colon + 1)));
    }
}

}  // namespace

struct WebWorker::Impl {
    std::vector<std::shared_ptr<WebJob>> finished;
    std::unordered_map<emscripten_fetch_t*, std::shared_ptr<WebJob>> running;
    // The job being handed to the browser: a fetch that fails at once calls back before it is running.
    std::shared_ptr<WebJob> starting;

    static void onDone(emscripten_fetch_t* f) {
        auto* self = static_cast<Impl*>(f->userData);
        std::shared_ptr<WebJob> job;
        if (auto it = self->running.find(f); it != self->running.end()) {
            job = std::move(it->second);
            self->running.erase(it);
        } else if (self->starting) {
            job = std::move(self->starting);
        } else {
            emscripten_fetch_close(f);
            return;
        }
        if (!job->cancelled.load()) {
            finish(*job, f);
            self->finished.push_back(std::move(job));
        }
        emscripten_fetch_close(f);
    }

    static void finish(WebJob& job, emscripten_fetch_t* f) {
        WebResponse& r = job.response;
        r.status = f->status;
        if (f->status == 0) {
            // The browser says no more than that the transfer failed (no answer, a refused cross-origin
            // read, a timeout).
            r.fail(WebResult::NetworkError,
                   std::string("the browser could not fetch it") +
                       (f->statusText[0] ? std::string(" (") + f->statusText + ")" : ""));
            r.status = 0;
            return;
        }
        readHeaders(f, r);
        if (f->status >= 400) {
            r.fail(WebResult::HttpError, "HTTP " + std::to_string(f->status));
            return;
        }
        if (f->status < 200) {
            r.fail(WebResult::NetworkError, "no final response (status " + std::to_string(f->status) + ")");
            return;
        }
        if (uint64_t(f->numBytes) > job.request.maxBytes) {
            r.fail(WebResult::NetworkError,
                   "response too large (over " + std::to_string(job.request.maxBytes) + " bytes)");
            r.headers.clear();
            r.status = 0;
            return;
        }
        if (job.request.kind != WebJobKind::Headers && f->data) r.body.assign(f->data, size_t(f->numBytes));
        r.result = WebResult::Success;
        if (job.request.kind == WebJobKind::Picture) decodePicture(job);
    }

    void start(std::shared_ptr<WebJob> job) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, job->request.kind == WebJobKind::Headers ? "HEAD" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = unsigned(std::max(1.0, job->request.timeoutSeconds * 1000.0));
        attr.onsuccess = &Impl::onDone;
        attr.onerror = &Impl::onDone;
        attr.userData = this;
        starting = job;
        emscripten_fetch_t* f = emscripten_fetch(&attr, job->request.url.c_str());
        if (!starting) return;  // it has called back already
        starting.reset();
        if (!f) {
            job->response.fail(WebResult::NetworkError, "cannot start the transfer");
            finished.push_back(std::move(job));
            return;
        }
        running.emplace(f, std::move(job));
    }
};

WebWorker::WebWorker() : impl_(std::make_unique<Impl>()) {}

WebWorker::~WebWorker() {
    // Closing a fetch still running aborts it; its callback does not come.
    for (auto& [f, job] : impl_->running) emscripten_fetch_close(f);
    impl_->running.clear();
}

void WebWorker::submit(std::shared_ptr<WebJob> job) { impl_->start(std::move(job)); }

std::vector<std::shared_ptr<WebJob>> WebWorker::takeFinished() {
    wake();
    return std::exchange(impl_->finished, {});
}

void WebWorker::wake() {
    // Cancelled jobs are dropped without a result: nobody is left to read it.
    for (auto it = impl_->running.begin(); it != impl_->running.end();) {
        if (it->second->cancelled.load()) {
            emscripten_fetch_close(it->first);
            it = impl_->running.erase(it);
        } else {
            ++it;
        }
    }
}

void WebWorker::run() {}

}  // namespace engine::detail
