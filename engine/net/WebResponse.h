#pragma once
// Internal: what a finished transfer brought back. The network worker fills it in the job; the net service
// moves it into the request's state when it hands the request back, so one copy travels the whole way.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebResult.h"

namespace engine::detail {

struct WebResponse {
    WebResult result = WebResult::Pending;
    long status = 0;  // HTTP status of the final response; 0 when none arrived
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in arrival order
    std::string body;
    std::string error;          // a readable reason; empty on success
    int width = 0, height = 0;  // the decoded picture (pictures only)
    std::vector<uint8_t> rgba;

    // Ends as `why` with a readable reason.
    void fail(WebResult why, std::string reason) {
        result = why;
        error = std::move(reason);
    }
};

}  // namespace engine::detail
