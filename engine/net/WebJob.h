#pragma once
// Internal: one transfer as the network worker sees it. The main thread fills the request part before
// handing it over and reads the result part only after the worker handed it back (under the worker's
// lock); `cancelled` is the one field both touch at once. Nothing here refers to engine objects.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/WebResponse.h"

namespace engine::detail {

// Headers: a HEAD request, for what the headers say (a server's date) without the body.
enum class WebJobKind { Text, Picture, Headers };

// What is asked for: set on the request's state until it is sent, then copied whole into the job.
struct WebRequestSettings {
    WebJobKind kind = WebJobKind::Text;
    std::string url;
    double timeoutSeconds = 10;
    size_t maxBytes = 0;    // the body's limit; more fails the transfer
    long maxPixels = 0;     // a picture's limit (width times height)
    bool sameHost = false;  // redirects may lead only to the scheme, host and port of `url`
};

struct WebJob {
    uint64_t sequence = 0;
    WebRequestSettings request;
    // Every connection the transfer makes, each redirect's too, must go to 127.0.0.1 (or ::1).
    bool loopbackOnly = false;
    std::atomic<bool> cancelled{false};
    // result: written by the worker only, until it hands the job back
    WebResponse response;
};

}  // namespace engine::detail
