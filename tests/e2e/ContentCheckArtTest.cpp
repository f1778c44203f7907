// --check-content on art: every broken picture is named with its file and what is wrong, and the run fails.
#include "e2e/ProgramRun.h"

namespace {

class ContentCheckArt : public e2e::ProgramRun {};

TEST_F(ContentCheckArt, NamesTheFileAndTheFaultOfEveryBrokenPicture) {
    // The untouched content has to pass first; otherwise the failure below could come from
    // something other than the three files added here.
    ASSERT_EQ(run("clean", "--check-content"), 0) << out("clean");

    auto art = content / "art";
    // Cut off inside the rect tag but with a pivot given, so the torn markup is the fault to
    // report; the next picture is whole and lacks just the pivot.
    std::ofstream(art / "torn.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:emberloft=\"urn:emberloft:sprite\" "
           "viewBox=\"0 0 10 10\" emberloft:pivot=\"0.5 0.5\"><rect width=\"10\"";
    std::ofstream(art / "unpinned.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                           "<rect width=\"10\" height=\"10\"/></svg>";
    std::ofstream(content / "scenes" / "CrackProbe.json")
        << R"({ "name": "CrackProbe", "objects": [ { "name": "Block", "components": [
             { "type": "SpriteRenderer", "sprite": "@art/block_wood_9" } ] } ] })";

    EXPECT_NE(run("broken", "--check-content"), 0);
    const std::string text = out("broken");
    struct Case {
        const char* file;
        const char* fault;
    };
    for (const Case& c : {Case{"torn.svg", "not a valid SVG"}, Case{"unpinned.svg", "no pivot"},
                          Case{"CrackProbe", "no variant \"9\""}}) {
        auto line = text.find(c.file);
        ASSERT_NE(line, std::string::npos) << c.file << " is not named:\n" << text;
        bool found = false;
        // A file may be named on several lines, so each mention is tried until one has the fault
        // after the name on the same line. A fault reported for another file does not count.
        for (size_t at = line; at != std::string::npos && !found; at = text.find(c.file, at + 1)) {
            // On a last line without a newline, end is npos and substr stops at the end of the
            // text.
            size_t end = text.find('\n', at);
            found = text.substr(at, end - at).find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.file << " without \"" << c.fault << "\":\n" << text;
    }
}

}  // namespace
