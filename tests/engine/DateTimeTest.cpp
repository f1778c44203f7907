// HTTP dates and the date-time text form.
#include <gtest/gtest.h>
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

#include "engine/net/HttpDate.h"
#include "engine/time/DateTime.h"

using namespace engine;

TEST(HttpDate, AcceptsOnlyRfc1123) {
    // The parts default to zero so that a refused text needs just its first two values.
    struct Case {
        const char* text;
        bool valid;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    };
    // Several refused rows are well formed and wrong in one respect. 6 November 1994 was a Sunday,
    // so "Mon" fails against the date itself. 29 February 2023 and 31 April 2022 carry the weekday
    // of the day after the month's end, so a parser that rolled the date over would find the
    // weekday matching and let them in.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37},
        {"Tue, 22 Dec 2026 20:38:04 GMT", true, 2026, 12, 22, 20, 38, 4},
        {"Thu, 29 Feb 2024 00:00:00 GMT", true, 2024, 2, 29, 0, 0, 0},
        {"Fri, 31 Dec 9999 23:59:59 GMT", true, 9999, 12, 31, 23, 59, 59},
        {"Mon, 01 Jan 0001 00:00:00 GMT", true, 1, 1, 1, 0, 0, 0},
        // the obsolete forms
        {"Sunday, 06-Nov-94 08:49:37 GMT", false},
        {"Sun Nov  6 08:49:37 1994", false},
        // wrong zone, weekday, case, spacing, ranges
        {"Sun, 06 Nov 1994 08:49:37 UTC", false},
        {"Sun, 06 Nov 1994 08:49:37 +0000", false},
        {"Mon, 06 Nov 1994 08:49:37 GMT", false},
        {"sun, 06 Nov 1994 08:49:37 GMT", false},
        {"Sun, 06 nov 1994 08:49:37 GMT", false},
        {"Sun, 6 Nov 1994 08:49:37 GMT", false},
        {" Sun, 06 Nov 1994 08:49:37 GMT", false},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", false},
        {"Sun,  06 Nov 1994 08:49:37 GMT", false},
        {"Wed, 29 Feb 2023 00:00:00 GMT", false},
        {"Sun, 31 Apr 2022 00:00:00 GMT", false},
        {"Sun, 06 Nov 1994 24:00:00 GMT", false},
        {"Sun, 06 Nov 1994 08:60:00 GMT", false},
        {"Sun, 06 Nov 1994 08:49:61 GMT", false},
        {"Sun, 06 Xyz 1994 08:49:37 GMT", false},
        {"Sun, 06 Nov 19x4 08:49:37 GMT", false},
        {"Sun, 06 Nov 1994 08-49-37 GMT", false},
        {"", false},
        {"null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = HttpDate::parse(c.text);
        // Stops the test on a mismatch, because the lines below dereference d.
        ASSERT_EQ(d.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(d->year(), c.y);
        EXPECT_EQ(d->month(), c.mo);
        EXPECT_EQ(d->day(), c.d);
        EXPECT_EQ(d->hour(), c.h);
        EXPECT_EQ(d->minute(), c.mi);
        EXPECT_EQ(d->second(), c.s);
        // Formatting must give back the very same text, which also checks the weekday, the leading
        // zeros and the four-digit year.
        EXPECT_EQ(HttpDate::format(*d), c.text);
    }
}

TEST(HttpDate, TruncatedOrGarbledTextIsRefusedWithoutReadingPastTheEnd) {
    // Each text is parsed from a buffer of exactly its length (no terminator, no spare capacity), so a
    // read past the end is a heap overflow the sanitizer reports.
    auto parseExact = [](std::string_view text) {
        auto buffer = std::make_unique<char[]>(text.size());
        std::memcpy(buffer.get(), text.data(), text.size());
        return HttpDate::parse(std::string_view(buffer.get(), text.size()));
    };
    const std::string_view good = "Sun, 06 Nov 1994 08:49:37 GMT";
    // Without this, the refusals below would prove nothing, as a parser that refuses everything
    // would pass them.
    ASSERT_TRUE(parseExact(good).has_value());
    // Every cut of a good date, down to nothing.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(parseExact(good.substr(0, n)).has_value()) << n;

    // Garbled digits and stray NULs, each in a text of the right length.
    using namespace std::string_view_literals;
    // Blanks and signs in front of digits are what strtol-like functions accept, so these rows
    // need a strict digit check. \xd9 is negative where char is signed. The sv suffix keeps the
    // embedded NULs: a view made from a plain literal would end at the first one and be just
    // another cut text.
    const std::string_view garbled[] = {
        "Sun,  6 Nov 1994 08:49:37 GMT",    "Sun, +6 Nov 1994 08:49:37 GMT",
        "Sun, 0\xd9 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 199  08:49:37 GMT",
        "Sun, 06 Nov -994 08:49:37 GMT",    "Sun, 06 Nov 1994 0x:49:37 GMT",
        "Sun, 06 Nov 1994 08:4 :37 GMT",    "Sun, 06 Nov 1994 08:49:3\0 GMT"sv,
        "Sun, 06 Nov 1994 08:49:37 GM\0"sv,
    };
    for (auto text : garbled) EXPECT_FALSE(parseExact(text).has_value()) << text;
}

TEST(DateTime, TextReadsBackToTheSameSecondAndNullIsNoDate) {
    // Takes both ends of the range and a value between them: 63'000'000'000 seconds is 1997-05-23
    // 16:00:00.
    for (int64_t s :
         {int64_t(0), int64_t(1), int64_t(63'000'000'000), DateTime::max().secondsSinceYearOne()}) {
        auto d = DateTime::fromSeconds(s);
        auto back = DateTime::parse(d.toText());
        ASSERT_TRUE(back.has_value()) << d.toText();
        EXPECT_EQ(*back, d);
    }
    EXPECT_EQ(DateTime().toText(), "0001-01-01 00:00:00");
    // "null" stands for a missing date. parse refuses it like any bad text, so a caller has to ask
    // isNullText to tell a missing date from a garbled one.
    EXPECT_EQ(DateTime::toText(std::nullopt), "null");
    EXPECT_FALSE(DateTime::parse("null").has_value());
    EXPECT_TRUE(DateTime::isNullText("null"));
    for (const char* bad : {"", "2026-13-01 00:00:00", "2026-02-30 10:00:00", "2026-01-01T00:00:00",
                            "2026-01-01 00:00:00 ", "26-01-01 00:00:00", "0000-01-01 00:00:00"})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
}

TEST(DateTime, ArithmeticCarriesAcrossMonthsAndYears) {
    // Thirty seconds before the leap day of 2024, so small steps cross into 29 February. fromParts
    // returns an optional, so the parts must be a real date to be dereferenced like this.
    auto d = *DateTime::fromParts(2024, 2, 28, 23, 59, 30);
    EXPECT_EQ(d.addSeconds(30).toText(), "2024-02-29 00:00:00");
    EXPECT_EQ(d.addHours(24).toText(), "2024-02-29 23:59:30");
    EXPECT_EQ(d.addMinutes(-10).toText(), "2024-02-28 23:49:30");
    EXPECT_EQ(DateTime::fromParts(2026, 12, 31, 23, 59, 59)->addSeconds(1).toText(), "2027-01-01 00:00:00");
    // The result is the receiver minus the argument, so it is positive when the receiver is later.
    EXPECT_EQ(d.addSeconds(600).secondsSince(d), 600);
    EXPECT_EQ(DateTime().addSeconds(-5), DateTime());  // never before year 1
    EXPECT_EQ(DateTime::fromUnixTime(0).toText(), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTime::fromUnixTime(0).dayOfWeek(), 4);  // a Thursday
}

TEST(DateTime, UtcToLocalFollowsTheZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer getenv returned. After that, old
    // only tells whether TZ was set at all.
    std::string saved = old ? old : "";
    setenv("TZ", "XST-2", 1);  // two hours east of Greenwich, no summer time
    // The C library picks up a changed TZ here; setting the variable alone isn't enough for all
    // its time functions.
    tzset();
    // Half an hour before the new year, so the two hours added change day, month and year
    // together.
    auto utc = *DateTime::fromParts(2026, 12, 31, 23, 30, 0);
    EXPECT_EQ(DateTime::utcToLocal(utc).toText(), "2027-01-01 01:30:00");
    // An empty TZ is not the same as none, so a variable that was missing is removed again.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(DateTime, ClockCanBeReplacedForTests) {
    DateTime::setClock([] { return *DateTime::fromParts(2026, 3, 3, 12, 0, 0); });
    EXPECT_EQ(DateTime::utcNow().day(), 3);
    // The clock is shared by the whole process; left in place, it would hold later tests at 3
    // March 2026.
    DateTime::setClock(nullptr);
    EXPECT_GT(DateTime::utcNow().year(), 2000);
}
