// Links handed to the operating system.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/testing/Harness.h"

using namespace engine;

// The scheme matches in either case but needs something after it, so "https:" alone is refused. A
// line break refuses a link that is otherwise fine, and a leading "-e" could be read as an option
// by the program that receives it.
TEST(UrlOpener, OnlyWebAndStoreLinksAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/emberloft", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.emberloft", true},
        {"itms-apps://itunes.example.com/app/id", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"mailto:someone@example.com", false},
        {"https:", false},
        {"", false},
        {"https://example.com/\nsecond line", false},
        {"-e https://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::isAllowed(c.url), c.allowed) << c.url;
}

TEST(UrlOpener, DesktopRefusesFileLinksAndPassesMetacharactersAsOneArgument) {
    engine::testing::Harness h;
    auto dir = h.dataDir();
    // A stand-in for xdg-open that writes how many arguments it got and each one on its own line.
    auto script = dir / "fake-open";
    auto out = dir / "args.txt";
    {
        // The inner block closes the stream, so the script is completely written before it is made
        // executable and run.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    DesktopUrlOpener opener(script.string());

    // Empties the log so that the warning found below must come from this refusal.
    Log::clear();
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    // Collects any child first, so that the check for the output file does not run too early.
    opener.reap(true);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(Log::contains("url: refused", LogLevel::Warning));

    auto pwned = dir / "pwned";
    // Holds a space, a semicolon, command substitutions, a pipe and both kinds of quote. A shell
    // parsing it would run touch and create the "pwned" file.
    std::string link =
        "https://example.com/a b;touch " + pwned.string() + " $(touch " + pwned.string() + ")&x=`id`|cat '\"";
    ASSERT_TRUE(opener.open(link));
    opener.reap(true);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The leading 1 is the argument count: the link arrived whole, not split at its space.
    EXPECT_EQ(text.str(), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

// Under the harness the current opener is the fake one, and the same link rules apply: the store
// link is recorded as opened, the file link as refused.
TEST(UrlOpener, HeadlessEngineRecordsLinksInsteadOfStartingPrograms) {
    engine::testing::Harness h;
    EXPECT_TRUE(UrlOpener::openUrl("market://details?id=com.example.other"));
    EXPECT_FALSE(UrlOpener::openUrl("file:///tmp/x"));
    auto* fake = dynamic_cast<FakeUrlOpener*>(&UrlOpener::current());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->opened, std::vector<std::string>{"market://details?id=com.example.other"});
    EXPECT_EQ(fake->refused, std::vector<std::string>{"file:///tmp/x"});
}
