/*
 * Converts between UTC dates and fixed-position HTTP date text. Parsing checks the length and
 * separators, looks up the names, reads the digits and leaves the calendar rules to DateTime;
 * formatting writes the same layout back. Both directions use the two name tables, so their order
 * is part of the logic.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {
// The index is the number dayOfWeek() gives, so Sunday must stay at 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

std::optional<DateTime> HttpDate::parse(std::string_view t) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": fixed width, 29 characters; names are case-sensitive.
    if (t.size() != 29) return std::nullopt;
    if (t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' ||
        t[22] != ':' || t.substr(25) != " GMT")
        return std::nullopt;
    int weekday = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (t.substr(0, 3) == kDays[size_t(i)]) weekday = i;
    for (int i = 0; i < 12; ++i)
        if (t.substr(8, 3) == kMonths[size_t(i)]) month = i + 1;
    int day, year, h, m, s;
    if (weekday < 0 || month < 0) return std::nullopt;
    if (!DateTime::readDigits(t, 5, 2, day) || !DateTime::readDigits(t, 12, 4, year) ||
        !DateTime::readDigits(t, 17, 2, h) || !DateTime::readDigits(t, 20, 2, m) ||
        !DateTime::readDigits(t, 23, 2, s))
        return std::nullopt;
    auto date = DateTime::fromParts(year, month, day, h, m, s);
    // A wrong weekday is caught only here: 6 November 1994 was a Sunday (0), so the same text
    // starting with "Mon" (1) gives nullopt.
    if (!date || date->dayOfWeek() != weekday) return std::nullopt;
    return date;
}

std::string HttpDate::format(const DateTime& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[size_t(d.dayOfWeek())].data(),
                  d.day(), kMonths[size_t(d.month() - 1)].data(), d.year(), d.hour(), d.minute(), d.second());
    return buf;
}

}  // namespace engine
