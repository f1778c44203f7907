// Every event name is defined once (game/core/Events.h) and used through it, and every name raised is
// heard somewhere and every name heard is raised somewhere, save the ones the allow-list explains.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Uses {
    std::set<std::string> defined, raised, heard;
    std::vector<std::string> literals;  // "file:line" where a name is written as a string literal
};

Uses scan(const fs::path& source) {
    Uses u;
    const std::regex definition(R"re(inline constexpr char (\w+)\[\] = "(\w+)";)re");
    const std::regex use(R"(Events::(\w+))");
    const std::regex literal(R"re((TriggerEvent|StartListening|StopListening)\(")re");
    std::ifstream events(source / "game/core/Events.h");
    for (std::string line; std::getline(events, line);) {
        std::smatch m;
        if (std::regex_search(line, m, definition)) {
            EXPECT_EQ(m[1].str(), m[2].str()) << "a constant is named after the event it holds";
            u.defined.insert(m[2]);
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(source / "game")) {
        if (!entry.is_regular_file() || entry.path().filename() == "Events.h") continue;
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            if (std::regex_search(line, literal))
                u.literals.push_back(entry.path().lexically_relative(source).string() + ":" +
                                     std::to_string(n));
            if (line.find("StopListening") != std::string::npos) continue;
            bool hears = line.find("StartListening") != std::string::npos;
            for (std::sregex_iterator it(line.begin(), line.end(), use), end; it != end; ++it)
                (hears ? u.heard : u.raised).insert((*it)[1]);
        }
    }
    return u;
}

std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

TEST(EventNames, RaisedAndHeardThroughOneDefinitionAndEachMeetsItsOtherSide) {
    const fs::path source = fs::path(EMBERLOFT_CONTENT_DIR).parent_path();
    const Uses u = scan(source);
    ASSERT_FALSE(u.defined.empty());
    EXPECT_TRUE(u.literals.empty()) << "event names written as literals (use game::Events): "
                                    << ::testing::PrintToString(u.literals);

    // Raised and heard by nobody, on purpose: the daily claim announces its next-claim time, which no
    // screen shows yet (the dialog reads the stored time when it opens).
    const std::map<std::string, std::string> silent = {
        {"UpdateTimeDailyRewand", "the daily claim's announcement; the dialog reads the stored time itself"},
    };
    std::set<std::string> unheard, unraised, unused;
    for (const auto& n : u.raised)
        if (!u.heard.count(n) && !silent.count(n)) unheard.insert(n);
    for (const auto& n : u.heard)
        if (!u.raised.count(n)) unraised.insert(n);
    for (const auto& n : u.defined)
        if (!u.raised.count(n) && !u.heard.count(n)) unused.insert(n);
    EXPECT_EQ(joined(unheard), "") << "raised, heard by nobody";
    EXPECT_EQ(joined(unraised), "") << "heard, raised by nobody";
    EXPECT_EQ(joined(unused), "") << "defined, never used";
    for (const auto& [name, why] : silent)
        EXPECT_FALSE(u.heard.count(name)) << name << " is heard now: " << why;
}
