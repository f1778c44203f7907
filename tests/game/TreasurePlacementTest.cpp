// Where the levels place the treasures the trophy screen counts (Treasure1 to Treasure38): each number once,
// none out of range, none in a scene outside the level list, and, over the real level list, every number
// somewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/Tools.h"

namespace {

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(TreasurePlacement, ANumberTwiceOrOutOfRangeIsAFaultAndSoIsAMissingOneWhenAllAreAskedFor) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("emberloft-treasures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "levels.json") << R"({"families": ["M"], "levels": [
        {"scene": "M1", "code": "M", "number": 1, "family": "M"},
        {"scene": "M2", "code": "M", "number": 2, "family": "M"}]})";
    // M1 hangs treasure 3 inside a group and names its chain after it; M2 places 3 again and a 39th.
    std::ofstream(dir / "scenes" / "M1.json") << "// a comment line, as level files start\n"
                                                 R"({"name": "M1", "objects": [{"name": "Chain3"},
        {"name": "Shelf", "children": [{"prefab": "@World/Treasure", "name": "Treasure3"}]}]})";
    std::ofstream(dir / "scenes" / "M2.json")
        << R"({"name": "M2", "objects": [{"name": "Treasure3"}, {"name": "Treasure39"}, {"name": "Treasure38"}]})";
    // The test level, in the scene list but not a level: a treasure of its own is fine, one named for a trophy
    // would light it.
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["test", "M1"]})";
    std::ofstream(dir / "scenes" / "test.json") << R"({"name": "test", "objects": [
        {"name": "TreasureWorkshop", "components": [{"type": "TreasureManager"}]},
        {"name": "Shelf", "children": [{"name": "Treasure7", "components": [{"type": "TreasureManager"}]}]}]})";

    const auto faults = tools::checkTreasures(dir, false);
    EXPECT_EQ(faults.size(), 3u) << testing::PrintToString(faults);
    EXPECT_TRUE(mentions(faults, "scenes/M2.json: treasure \"Treasure3\" is placed twice (also in M1)"));
    EXPECT_TRUE(mentions(faults, "\"Treasure39\" is out of the range"));
    EXPECT_TRUE(mentions(faults,
                         "scenes/test.json: objects[1].children[0]: treasure \"Treasure7\" is in a scene "
                         "outside the level list"));

    const auto all = tools::checkTreasures(dir, true);
    EXPECT_TRUE(mentions(all, "no level places treasure \"Treasure1\""));
    EXPECT_FALSE(mentions(all, "no level places treasure \"Treasure3\""));
    EXPECT_FALSE(mentions(all, "no level places treasure \"Treasure38\""));
    std::filesystem::remove_all(dir);
}

TEST(TreasurePlacement, TheLevelListPlacesEveryTreasureOnce) {
    const std::filesystem::path content = EMBERLOFT_CONTENT_DIR;
    const auto faults = tools::checkTreasures(content, true);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
