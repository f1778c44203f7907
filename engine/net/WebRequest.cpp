/*
 * Builds web requests and answers questions about them, while the transfer itself runs elsewhere.
 * The factories put settings into a shared state, the setters change them until the request is
 * sent, and send() passes the state to the network service or fails it on the spot. The getters
 * read the response held in that same state, so copies of a handle and the routine waiting on it
 * see one result.
 */
#include "engine/net/WebRequest.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/net/NetAccess.h"
#include "engine/net/NetSubsystem.h"
#include "engine/net/WebRequestState.h"

namespace engine {
namespace {
bool isHttpUrl(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// The getters return references, so they need objects that outlive the call when there is nothing
// to show.
const std::string kEmpty;
const std::vector<uint8_t> kNoPixels;
const std::vector<std::pair<std::string, std::string>> kNoHeaders;
}  // namespace

WebRequest WebRequest::get(std::string url) {
    auto s = std::make_shared<detail::WebRequestState>();
    s->request.url = std::move(url);
    return WebRequest(std::move(s));
}

WebRequest WebRequest::getTexture(std::string url) {
    auto s = std::make_shared<detail::WebRequestState>();
    s->request.url = std::move(url);
    s->request.kind = detail::WebJobKind::Picture;
    s->request.maxBytes = kDefaultMaxPictureBytes;
    return WebRequest(std::move(s));
}

WebRequest WebRequest::head(std::string url) {
    auto s = std::make_shared<detail::WebRequestState>();
    s->request.url = std::move(url);
    s->request.kind = detail::WebJobKind::Headers;
    return WebRequest(std::move(s));
}

WebRequest::~WebRequest() = default;

// Zero, negative and not-a-number values leave the earlier timeout in place.
WebRequest& WebRequest::setTimeout(double seconds) {
    if (!state_->sent && seconds > 0) state_->request.timeoutSeconds = seconds;
    return *this;
}
WebRequest& WebRequest::setMaxBytes(size_t bytes) {
    if (!state_->sent) state_->request.maxBytes = bytes;
    return *this;
}
WebRequest& WebRequest::setMaxPixels(long pixels) {
    if (!state_->sent) state_->request.maxPixels = pixels;
    return *this;
}

WebRequest& WebRequest::stayOnHost() {
    if (!state_->sent) state_->request.sameHost = true;
    return *this;
}

// A request that is already done, such as a refused one, does not suspend the routine at all.
bool WebRequest::Awaiter::await_ready() const noexcept { return state->done; }

void WebRequest::Awaiter::await_suspend(Routine::Handle h) {
    // The wait shares the state: it stays valid however the request's handles come and go.
    WaitUntil{[s = state] { return s->done; }}.await_suspend(h);
}

WebRequest::Awaiter WebRequest::send() {
    auto& s = *state_;
    if (s.sent) return Awaiter{state_};
    // Set before the checks, so a refused request is not tried again; a later send() only returns
    // another awaiter on the same state.
    s.sent = true;
    if (!isHttpUrl(s.request.url)) {
        Log::warning("net: refused a request that is not http or https: \"" + s.request.url.substr(0, 64) +
                     "\"");
        s.failNow("only http and https addresses are fetched");
        return Awaiter{state_};
    }
    NetSubsystem* net = NetSubsystem::current();
    if (!net) {
        // failNow also marks the state done, so awaiting the result returns at once instead of
        // waiting for a frame that hands it back.
        s.failNow("no network service is running");
        return Awaiter{state_};
    }
    detail::NetAccess::submit(*net, state_);
    return Awaiter{state_};
}

const std::string& WebRequest::url() const { return state_->request.url; }
bool WebRequest::isDone() const { return state_->done; }
WebResult WebRequest::result() const { return state_->response.result; }
long WebRequest::responseCode() const { return state_->response.status; }

std::optional<std::string> WebRequest::header(std::string_view name) const {
    std::optional<std::string> out;
    for (auto& [k, v] : state_->response.headers) {
        if (k.size() != name.size()) continue;
        bool same = true;
        // Stored names are already in lower case, so only the asked one is converted: "Date" finds
        // "date".
        for (size_t i = 0; i < k.size() && same; ++i)
            same = k[i] == char(std::tolower(static_cast<unsigned char>(name[i])));
        if (!same) continue;
        // Two headers of one name with values a and b give "a, b"; a header with an empty value
        // gives an empty string, not nullopt.
        if (out) *out += ", " + v;
        else out = v;
    }
    return out;
}

const std::vector<std::pair<std::string, std::string>>& WebRequest::headers() const {
    return state_ ? state_->response.headers : kNoHeaders;
}
// A picture that failed to decode still has its encoded bytes in the body, so the kind decides
// what is shown.
const std::string& WebRequest::text() const {
    return state_->request.kind == detail::WebJobKind::Text ? state_->response.body : kEmpty;
}
const std::string& WebRequest::error() const { return state_->response.error; }
int WebRequest::pictureWidth() const { return state_->response.width; }
int WebRequest::pictureHeight() const { return state_->response.height; }
const std::vector<uint8_t>& WebRequest::pictureRgba() const {
    return state_->response.result == WebResult::Success ? state_->response.rgba : kNoPixels;
}

}  // namespace engine
