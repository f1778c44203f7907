#include "engine/net/HttpDate.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads exactly `n` decimal digits at `pos`; false when the text is too short or any of them is not a digit.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos > s.size() || n > s.size() - pos) return false;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}
}  // namespace

std::optional<DateTime> HttpDate::parse(std::string_view t) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": fixed width, 29 characters; names are case-sensitive.
    if (t.size() != 29) return std::nullopt;
    if (t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' || t[22] != ':' ||
        t.substr(25) != " GMT")
        return std::nullopt;
    int weekday = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (t.substr(0, 3) == kDays[size_t(i)]) weekday = i;
    for (int i = 0; i < 12; ++i)
        if (t.substr(8, 3) == kMonths[size_t(i)]) month = i + 1;
    int day, year, h, m, s;
    if (weekday < 0 || month < 0 || !digits(t, 5, 2, day) || !digits(t, 12, 4, year) || !digits(t, 17, 2, h) ||
        !digits(t, 20, 2, m) || !digits(t, 23, 2, s))
        return std::nullopt;
    auto date = DateTime::fromParts(year, month, day, h, m, s);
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
