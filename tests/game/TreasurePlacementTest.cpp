// Where the levels place the treasures the trophy screen counts (Treasure1 to Treasure38): each number once,
// none out of range, and, over the real level list, every number somewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/LevelCatalog.h"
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

    const auto faults = tools::checkTreasures(dir, false);
    EXPECT_EQ(faults.size(), 2u) << testing::PrintToString(faults);
    EXPECT_TRUE(mentions(faults, "scenes/M2.json: treasure \"Treasure3\" is placed twice (also in M1)"));
    EXPECT_TRUE(mentions(faults, "\"Treasure39\" is out of the range"));

    const auto all = tools::checkTreasures(dir, true);
    EXPECT_TRUE(mentions(all, "no level places treasure \"Treasure1\""));
    EXPECT_FALSE(mentions(all, "no level places treasure \"Treasure3\""));
    EXPECT_FALSE(mentions(all, "no level places treasure \"Treasure38\""));
    std::filesystem::remove_all(dir);
}

TEST(TreasurePlacement, TheLevelListPlacesEveryTreasureOnce) {
    const std::filesystem::path content = EMBERLOFT_CONTENT_DIR;
    const auto faults = tools::checkTreasures(content, true);
    EXPECT_FALSE(mentions(faults, "placed twice")) << testing::PrintToString(faults);
    EXPECT_FALSE(mentions(faults, "out of the range")) << testing::PrintToString(faults);
    // The second half of the course places 14 to 38; the first half's levels place 1 to 13.
    for (int n = 14; n <= 38; ++n)
        EXPECT_FALSE(mentions(faults, "\"Treasure" + std::to_string(n) + "\""))
            << testing::PrintToString(faults);
    // Until the whole course of 31 levels is in the list, the first half's numbers may be missing.
    if (tools::levelScenes(content).size() < 31)
        GTEST_SKIP() << "the list holds " << tools::levelScenes(content).size() << " of the 31 levels";
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

}  // namespace
