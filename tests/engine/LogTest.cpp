// The log as a terminal or a log file receives it: text from outside cannot send escape codes or forge lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

using engine::Log;

TEST(Log, ControlCharactersAreWrittenAsEscapes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"date: \x1b[2J\x1b]0;owned\x07", "date: \\x1b[2J\\x1b]0;owned\\x07"},
        {"one\r\n[error] forged", "one\\x0d\\x0a[error] forged"},
        {std::string("nul\0in", 6), "nul\\x00in"},
        {"a\\x41 stays told apart", "a\\\\x41 stays told apart"},
        {"plain \\ and h\xc3\xa9llo", "plain \\ and h\xc3\xa9llo"},
    };
    for (const Case& c : cases) {
        Log::clear();
        Log::info(c.in);
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_EQ(Log::lines().back().text, c.out);
    }
    Log::clear();
}
