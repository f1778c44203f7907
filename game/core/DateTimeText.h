#pragma once
// Date-time values kept as text in the progress store ("SheepTimeTarget…", "TImeDailyRewand"): UTC,
// "YYYY-MM-DD HH:MM:SS", read back to the same second. The text "null" stands for no date.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class DateTimeText {
public:
    static inline const std::string kNone = "null";
    // Seconds since 1970-01-01 00:00:00 UTC → text.
    static std::string format(int64_t unixSeconds);
    // Text → seconds since the epoch; nullopt for "null", "" or a malformed text.
    static std::optional<int64_t> parse(const std::string& text);
};

}  // namespace game
