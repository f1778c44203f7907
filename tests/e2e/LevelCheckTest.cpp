// The content checker's rules for the levels of the list, on a copy of the real content with one fault
// added per case: each is refused with a message that names the level and what is wrong.
#include <cstring>

#include "e2e/ProgramRun.h"

namespace {

// Runs the program's content check as a separate run and judges it by exit code and output. The
// real content must exit with 0; each broken copy must exit with 1 and print the expected text.
// Every case starts from a fresh copy of the content, gains levels TR90 and TR91 through
// addLevels, and may then have one real scene file edited before the check runs.
class LevelCheck : public e2e::ProgramRun {
protected:
    // Adds levels TR90 and TR91 (codes no real level uses) with the given objects to the list.
    void addLevels(const std::string& tr90Objects, const std::string& tr91Objects, bool tr91Scene = true) {
        std::string list = e2e::slurp(content / "levels.json");
        // The last bracket is taken as the end of the level list. The inserted text starts with a
        // comma, so the list must already hold at least one level.
        auto at = list.rfind(']');
        ASSERT_NE(at, std::string::npos);
        list.insert(at, R"(, {"scene": "TR90", "code": "TR", "number": 90, "family": "TR"},
            {"scene": "TR91", "code": "TR", "number": 91, "family": "TR"})");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the checker is run.
        std::ofstream(content / "levels.json") << list;
        std::ofstream(content / "scenes" / "TR90.json")
            << R"({"name": "TR90", "objects": [)" + tr90Objects + "]}";
        // Skipping the file leaves TR91 listed with no scene, which is the fault of the first
        // case.
        if (tr91Scene)
            std::ofstream(content / "scenes" / "TR91.json")
                << R"({"name": "TR91", "objects": [)" + tr91Objects + "]}";
    }
};

TEST_F(LevelCheck, TheRealLevelsPass) { EXPECT_EQ(run("check", "--check-content"), 0) << out("check"); }

TEST_F(LevelCheck, EachFaultIsRefusedWithAClearMessage) {
    const std::string treasure = R"({"prefab": "@World/Treasure", "name": "Treasure38"})";
    struct Case {
        const char* name;
        std::string tr90, tr91;
        bool tr91Scene;
        const char* expected;
        const char* scene = "";  // a real scene file edited: `from` becomes `to`
        const char* from = "";
        // The chest case gives two different names, "Chest (2)" and "Gold chest (2)", so only the
        // shared number 2 can clash.
        const char* to = "";
    } cases[] = {
        {"a level without a scene", "", "", false, "level TR91: no scene file scenes/TR91.json"},
        {"an unknown prefab", R"({"prefab": "@World/NoSuchPiece"})", "", true,
         "scenes/TR90.json: objects[0].prefab: no prefab"},
        {"a treasure number used twice", treasure, treasure, true, "treasure number 38 is used twice"},
        {"a treasure number out of range", R"({"prefab": "@World/Treasure", "name": "Treasure39"})", "", true,
         "treasure \"Treasure39\" must be named Treasure1 to Treasure38"},
        {"a chest number used twice in a level",
         R"j({"prefab": "@World/Chest", "name": "Chest (2)"}, {"prefab": "@World/Chest", "name": "Gold chest (2)"})j",
         "", true, "chest number (2) is used twice in TR90"},
        {"a trophy's treasure in the test level", "", "", true,
         "scenes/test.json: objects[33]: treasure \"Treasure38\" is in a scene outside the level list",
         "test", "\"TreasureWorkshop\"", "\"Treasure38\""},
        {"a treasure no level places", "", "", true, "no level places treasure \"Treasure16\"", "M3",
         "\"Treasure16\"", "\"TreasureLost\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's edits. The copy below has no overwrite option, so it would
        // also fail on files that are still there.
        std::filesystem::remove_all(content);
        std::filesystem::copy(EMBERLOFT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        addLevels(c.tr90, c.tr91, c.tr91Scene);
        if (*c.scene) {
            const auto file = content / "scenes" / (std::string(c.scene) + ".json");
            std::string text = e2e::slurp(file);
            // Only the first match is replaced. The quotes in `from` make it match a whole name,
            // so "Treasure16" can't hit part of a longer one.
            const auto at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            std::ofstream(file) << text.replace(at, std::strlen(c.from), c.to);
        }
        EXPECT_EQ(run("check", "--check-content"), 1) << out("check");
        // Exit code 1 alone could come from a different fault; the text ties the refusal to this
        // case.
        EXPECT_NE(out("check").find(c.expected), std::string::npos) << out("check");
    }
}

}  // namespace
