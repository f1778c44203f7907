// Scripted input: what a hand-written script turns into, and how bad lines are reported.
#include <gtest/gtest.h>

#include "tools/InputScript.h"

using tools::InputScript;
using tools::ScriptError;
using Kind = tools::ScriptEvent::Kind;

namespace {

TEST(InputScript, TapDragKeyAndQuit) {
    ScriptError err;
    auto s = InputScript::parse(
        "# a comment\n"
        "{\"t\": 1.5, \"tap\": [360, 1100]}\n"
        "\n"
        "{\"t\": 2.0, \"drag\": [[360, 900], [200, 900]], \"dur\": 0.05}\n"
        "{\"frame\": 300, \"key\": \"back\"}\n"
        "{\"t\": 9.0, \"quit\": true}\n",
        err);
    // This has to be an ASSERT because the result is dereferenced below, and a refused script
    // gives a false value with the reason left in err.
    ASSERT_TRUE(s) << err.line << ": " << err.message;
    std::vector<Kind> kinds;
    for (auto& e : s->events()) kinds.push_back(e.kind);
    // A tap becomes Down then Up. The 0.05 s drag puts three moves between its Down and Up, as
    // many as 0.05 s holds frames at 60 a second. A key line gives a press and a release.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Down, Kind::Up, Kind::Down, Kind::Move, Kind::Move, Kind::Move,
                                        Kind::Up, Kind::KeyPress, Kind::KeyRelease, Kind::Quit}));
    auto& ev = s->events();
    EXPECT_DOUBLE_EQ(ev[0].time, 1.5);
    EXPECT_EQ(ev[0].position, (engine::Vec2{360, 1100}));
    EXPECT_EQ(ev[5].position, (engine::Vec2{200, 900})) << "the last move reaches the end point";
    EXPECT_EQ(ev[7].frame, 300);
    // The release follows one frame after the press named in the script, 300 then 301, so a frame
    // can see the key held.
    EXPECT_EQ(ev[8].frame, 301);
}

struct BadLine {
    const char* name;
    const char* text;
    // Counted from 1 with blank lines included: UnknownKeyName starts with two empty lines and
    // expects 3.
    int line;
    const char* message;
};

class MalformedScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScript, NamesTheLine) {
    ScriptError err;
    auto s = InputScript::parse(GetParam().text, err);
    EXPECT_FALSE(s);
    EXPECT_EQ(err.line, GetParam().line);
    // A substring is enough, so a row pins down the telling words and leaves the rest of the
    // sentence free to change.
    EXPECT_NE(err.message.find(GetParam().message), std::string::npos) << err.message;
}

// The row names become test name suffixes, so GoogleTest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tools, MalformedScript,
    ::testing::Values(
        BadLine{"NotJson", "{\"t\": 1, \"tap\": [1, 2]}\n{oops\n", 2, "not a JSON object"},
        BadLine{"NoTime", "{\"tap\": [1, 2]}", 1, "\"t\" or \"frame\""},
        BadLine{"TwoActions", "{\"t\": 1, \"tap\": [1, 2], \"key\": \"back\"}", 1, "exactly one of"},
        BadLine{"OffScreen", "{\"t\": 1, \"tap\": [900, 2]}", 1, "inside 720x1280"},
        BadLine{"UnknownKeyName", "\n\n{\"t\": 1, \"key\": \"hyper\"}", 3, "unknown key name"},
        BadLine{"UnknownField", "{\"t\": 1, \"tap\": [1, 2], \"speed\": 3}", 1, "unknown key \"speed\""},
        BadLine{"NegativeTime", "{\"t\": -1, \"quit\": true}", 1, "\"t\" must be seconds from 0"},
        // Beyond a double, and beyond the frames a run can count.
        BadLine{"NumberOverflow", "{\"t\": 1e400, \"quit\": true}", 1, "number overflow"},
        BadLine{"TimeTooFar", "{\"t\": 1e300, \"quit\": true}", 1, "\"t\" must be seconds from 0"},
        // The steps after the last frame or second must still be countable.
        BadLine{"LastFrame", "{\"frame\": 9223372036854775807, \"tap\": [1, 2]}", 1, "\"frame\""},
        BadLine{"EndlessDrag", "{\"t\": 1, \"drag\": [[1, 2], [3, 4]], \"dur\": 1e300}", 1, "\"dur\""}),
    [](const ::testing::TestParamInfo<BadLine>& i) { return std::string(i.param.name); });

}  // namespace
