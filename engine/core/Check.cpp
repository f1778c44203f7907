#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::check {
namespace {
#ifdef NDEBUG
std::atomic<CheckTier> gTier{CheckTier::LogOnce};
#else
std::atomic<CheckTier> gTier{CheckTier::Stop};
#endif
}  // namespace

CheckTier tier() { return gTier.load(); }

CheckTier setTier(CheckTier tier) { return gTier.exchange(tier); }

bool fail(std::atomic<bool>& reported, const std::string& what, const std::string& fix) {
    std::string message = "misuse: " + what + " (fix: " + fix + ")";
    if (tier() == CheckTier::Stop) {
        // Straight to stderr as well: the log's echo level may hide errors, and the abort comes next.
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        Log::error(message);
        std::abort();
    }
    if (!reported.exchange(true)) Log::error(message);
    return false;
}

}  // namespace engine::check
