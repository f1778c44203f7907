#pragma once
// Internal: one transfer as the network worker sees it. The main thread fills the request part before
// handing it over and reads the result part only after the worker handed it back (under the worker's
// lock); `cancelled` is the one field both touch at once. Nothing here refers to engine objects.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {

enum class WebJobKind { Text, Picture };

struct WebJob {
    // request
    uint64_t sequence = 0;
    WebJobKind kind = WebJobKind::Text;
    std::string url;
    double timeoutSeconds = 10;
    size_t maxBytes = 0;
    long maxPixels = 0;
    std::atomic<bool> cancelled{false};
    // result (0 = network error, 1 = success, 2 = HTTP error, 3 = data error)
    int outcome = 0;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string error;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

}  // namespace engine::detail
