/*
 * Stores a date as one count of seconds since year 1 and works out its parts on demand. Parts
 * become a day number and back through two calendar functions that count from 1970, and
 * kUnixEpochDays shifts between that origin and year 1. Every way to make a date checks or clamps
 * it, so the count stays between 0 and kMaxSeconds, and the divisions in the getters rely on that.
 */
#include "engine/time/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian; H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year from March 1: March 1 gives 0, January 1 gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days; 719468 is the distance from March 1 of year 0 to
    // 1970-01-01.
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and so year 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 to 1970-01-01.
const int64_t kUnixEpochDays = -daysFromCivil(1, 1, 1);
constexpr int64_t kDay = 86400;
// The last second of the last supported day. It uses the constants above, so it must stay below
// them.
const int64_t kMaxSeconds = (daysFromCivil(9999, 12, 31) + kUnixEpochDays) * kDay + kDay - 1;

std::function<DateTime()>& clockSlot() {
    static std::function<DateTime()> clock;
    return clock;
}

}  // namespace

bool DateTime::readDigits(std::string_view s, size_t pos, size_t count, int& out) {
    // Written as a subtraction so that a huge count cannot wrap around. On failure `out` keeps its
    // old value.
    if (pos > s.size() || count > s.size() - pos) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before daysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    int64_t days = daysFromCivil(year, unsigned(month), unsigned(day)) + kUnixEpochDays;
    return DateTime(days * kDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::fromSeconds(int64_t s) { return DateTime(std::clamp<int64_t>(s, 0, kMaxSeconds)); }
DateTime DateTime::fromUnixTime(int64_t unixSeconds) {
    // Beyond the supported range the clamp applies; the sum cannot overflow for any sane input.
    unixSeconds = std::clamp<int64_t>(unixSeconds, -kUnixEpochDays * kDay, kMaxSeconds);
    // Unix time 0 becomes 62135596800, which is 719162 days.
    return fromSeconds(unixSeconds + kUnixEpochDays * kDay);
}
DateTime DateTime::max() { return DateTime(kMaxSeconds); }

int DateTime::year() const { return int(civilFromDays(seconds_ / kDay - kUnixEpochDays).year); }
int DateTime::month() const { return int(civilFromDays(seconds_ / kDay - kUnixEpochDays).month); }
int DateTime::day() const { return int(civilFromDays(seconds_ / kDay - kUnixEpochDays).day); }
// With 3725 seconds into a day these give hour 1, minute 2, second 5.
int DateTime::hour() const { return int(seconds_ % kDay / 3600); }
int DateTime::minute() const { return int(seconds_ % 3600 / 60); }
int DateTime::second() const { return int(seconds_ % 60); }
// 0001-01-01 was a Monday.
int DateTime::dayOfWeek() const { return int((seconds_ / kDay + 1) % 7); }
int64_t DateTime::unixTime() const { return seconds_ - kUnixEpochDays * kDay; }

DateTime DateTime::addSeconds(int64_t s) const {
    // Large steps are settled before the addition, so the sum stays far inside 64 bits.
    if (s > kMaxSeconds) return max();
    if (s < -kMaxSeconds) return DateTime();
    return fromSeconds(seconds_ + s);
}

std::string DateTime::toText() const {
    Civil c = civilFromDays(seconds_ / kDay - kUnixEpochDays);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", int(c.year), c.month, c.day, hour(),
                  minute(), second());
    return buf;
}

std::string DateTime::toText(const std::optional<DateTime>& date) {
    return date ? date->toText() : std::string(kNullText);
}

std::optional<DateTime> DateTime::parse(std::string_view t) {
    // Exactly "YYYY-MM-DD HH:MM:SS".
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    // Only the form is checked here; "2024-02-30 00:00:00" passes and is then refused by
    // fromParts.
    if (!readDigits(t, 0, 4, y) || !readDigits(t, 5, 2, mo) || !readDigits(t, 8, 2, d) ||
        !readDigits(t, 11, 2, h) || !readDigits(t, 14, 2, mi) || !readDigits(t, 17, 2, s))
        return std::nullopt;
    return fromParts(y, mo, d, h, mi, s);
}

DateTime DateTime::utcToLocal(const DateTime& utc) {
    std::time_t t = std::time_t(utc.unixTime());
    std::tm local{};
    if (!localtime_r(&t, &local)) return utc;
    // tm_year counts from 1900 and tm_mon from 0. A leap second reported as 60 is cut to 59, as
    // fromParts would refuse it.
    auto d = fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       std::min(local.tm_sec, 59));
    // Near the ends of the range the zone offset can leave it; keep the UTC value then.
    return d ? *d : utc;
}

DateTime DateTime::utcNow() {
    if (auto& c = clockSlot()) return c();
    return fromUnixTime(int64_t(std::time(nullptr)));
}

DateTime DateTime::now() { return utcToLocal(utcNow()); }

void DateTime::setClock(std::function<DateTime()> utcClock) { clockSlot() = std::move(utcClock); }

}  // namespace engine
