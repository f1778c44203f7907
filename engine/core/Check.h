#pragma once
// Misuse checks in two tiers. A failed check says what was wrong and how to fix it. In a debug build it
// stops the program on the spot, so the mistake is seen where it was made; in a release build it logs
// the message once per check site and the caller goes on with a safe value (a player never loses a run
// to a programming slip the debug build would have caught).
//
//   if (!EMBERLOFT_CHECK(i >= 0 && i < childCount(), "child " + std::to_string(i) + " of " + name,
//                        "ask childCount() first"))
//       return nullptr;
//
// The message arguments are evaluated only when the check fails.
#include <atomic>
#include <string>

namespace engine {

enum class CheckTier {
    Stop,     // log the message and abort (the debug build's default)
    LogOnce,  // log the message once per check site and let the caller return safely (release)
};

namespace check {
// The tier failed checks use now.
CheckTier tier();
// Tests switch tiers to see the release behaviour in a debug build; returns the previous tier.
CheckTier setTier(CheckTier tier);
// Reports a failed check (see EMBERLOFT_CHECK); `reported` is the site's once-flag. Returns false.
bool fail(std::atomic<bool>& reported, const std::string& what, const std::string& fix);
}  // namespace check

}  // namespace engine

// True when `condition` holds; otherwise reports `what` and `fix` by the current tier and is false.
#define EMBERLOFT_CHECK(condition, what, fix)                                \
    (static_cast<bool>(condition) || [&]() -> bool {                         \
        static std::atomic<bool> emberloftCheckReported{false};              \
        return ::engine::check::fail(emberloftCheckReported, (what), (fix)); \
    }())
