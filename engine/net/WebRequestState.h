#pragma once
// Internal: the main-thread side of a web request, shared by its handles and the routine waiting on it.
#include <memory>
#include <string>
#include <utility>

#include "engine/net/WebJob.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"

namespace engine::detail {

struct WebRequestState {
    WebRequestSettings request{WebJobKind::Text,
                               {},
                               WebRequest::kDefaultTimeoutSeconds,
                               WebRequest::kDefaultMaxTextBytes,
                               WebRequest::kDefaultMaxPixels};
    bool sent = false;
    bool done = false;
    // Moved in from the job when the request is handed back (or filled by failNow).
    WebResponse response;
    mutable std::shared_ptr<Texture> texture;
    // Set by the net service while it waits for the worker (cancelled when the last handle goes).
    std::shared_ptr<WebJob> job;

    // Ends the request at once with a network error (no service, offline, refused URL).
    void failNow(std::string reason) {
        done = true;
        response.fail(WebResult::NetworkError, std::move(reason));
    }
};

}  // namespace engine::detail
