#pragma once
// A calendar date and time to the second, without a time zone (the caller knows whether it holds UTC or
// local time). Ranges over years 1 to 9999 of the Gregorian calendar; the default value is the smallest
// date, year 1, January 1, 00:00:00. Its text form "YYYY-MM-DD HH:MM:SS" reads back to the same second,
// and the text "null" stands for no date.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    // The text that stands for "no date" in stored values.
    static constexpr std::string_view kNullText = "null";

    constexpr DateTime() = default;
    // A date from its parts; nullopt when any part is out of range (February 30, hour 24, year 0, ...).
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    // Seconds since 0001-01-01 00:00:00, clamped to the supported range.
    static DateTime fromSeconds(int64_t secondsSinceYearOne);
    // The date of a Unix time (seconds since 1970-01-01 00:00:00 UTC), as UTC.
    static DateTime fromUnixTime(int64_t unixSeconds);
    // The largest supported date, 9999-12-31 23:59:59.
    static DateTime max();
    // Whether a date from outside (a server's clock) can be the present: from 2024, the year before this
    // game was first built, to the end of 2099. Year 1 or 9999 is a fault, not a time to count from.
    static bool isPlausibleNow(const DateTime& d) { return d.year() >= 2024 && d.year() <= 2099; }

    int year() const;
    int month() const;      // 1..12
    int day() const;        // day of the month, 1..31
    int hour() const;       // 0..23
    int minute() const;     // 0..59
    int second() const;     // 0..59
    int dayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
    int64_t secondsSinceYearOne() const { return seconds_; }
    int64_t unixTime() const;

    // This date moved by `seconds` (negative moves back); clamped to the supported range.
    DateTime addSeconds(int64_t seconds) const;
    DateTime addMinutes(int64_t minutes) const { return addSeconds(minutes * 60); }
    DateTime addHours(int64_t hours) const { return addSeconds(hours * 3600); }
    // Whole seconds from `earlier` to this date (negative when this one is earlier).
    int64_t secondsSince(const DateTime& earlier) const { return seconds_ - earlier.seconds_; }

    // "YYYY-MM-DD HH:MM:SS".
    std::string toText() const;
    // The text form of an optional date: "null" for none.
    static std::string toText(const std::optional<DateTime>& date);
    // Reads the text form back. nullopt for "null" and for any other text (check isNullText to tell them
    // apart); no surrounding blanks or other forms are accepted.
    static std::optional<DateTime> parse(std::string_view text);
    static bool isNullText(std::string_view text) { return text == kNullText; }
    // Reads exactly `count` decimal digits of `text` at `pos` into `out`; false when the text is too short
    // or one of them is not a digit. Every date format of the engine reads its numbers with it.
    static bool readDigits(std::string_view text, size_t pos, size_t count, int& out);

    // Converts a UTC date to the device's local time (its time-zone rules for that date).
    static DateTime utcToLocal(const DateTime& utc);
    // The device clock now, as local time, and as UTC. Tests may replace the clock (see setClock).
    static DateTime now();
    static DateTime utcNow();
    // Replaces the device clock (returns UTC dates) for tests; an empty function restores the real one.
    static void setClock(std::function<DateTime()> utcClock);

    auto operator<=>(const DateTime&) const = default;

private:
    explicit constexpr DateTime(int64_t s) : seconds_(s) {}
    int64_t seconds_ = 0;
};

}  // namespace engine
