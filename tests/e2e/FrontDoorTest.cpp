// The way in, end to end on the real content and a fresh data folder: the program starts at the first
// scene, the comic plays for 10 s, the bot taps Play in the main menu, the level opens through the
// loading scene, a run is played to its results panel, and Menu leads back to the main menu. A second
// launch on the same folder shows the short loading panel for 1 s instead of the comic.
#include <regex>
#include <utility>
#include <vector>

#include "e2e/ProgramRun.h"
#include "tools/LevelCatalog.h"

namespace {

// The scenes the program opened, with the frame each one opened at, from its log.
std::vector<std::pair<long, std::string>> scenesOpened(const std::string& log) {
    std::vector<std::pair<long, std::string>> out;
    static const std::regex line(R"re((\d+) info scenes: loaded "([^"]+)")re");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.emplace_back(std::stol((*it)[1]), (*it)[2]);
    return out;
}

std::vector<std::string> namesOf(const std::vector<std::pair<long, std::string>>& opened) {
    std::vector<std::string> names;
    for (auto& [frame, name] : opened) names.push_back(name);
    return names;
}

class FrontDoor : public e2e::ProgramRun {};

TEST_F(FrontDoor, FromTheComicThroughALevelRunBackToTheMenuThenTheShortPanel) {
    const std::string data = (dir / "data").string();
    // Four minutes at 60 frames a second: the comic, the menu, a run of the first level of the list to its
    // end, back to the menu.
    const std::string firstLevel = tools::levelScenes(EMBERLOFT_CONTENT_DIR).front();
    ASSERT_EQ(run("first", "--headless --no-draw --bot --seed 3 --frames 14400 --data-dir " + data), 0)
        << out("first");
    auto opened = scenesOpened(log("first"));
    auto names = namesOf(opened);
    ASSERT_GE(names.size(), 5u) << log("first");
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"Intro", "MainMenu", "LoadingScene", firstLevel, "MainMenu"}));
    // The comic holds the first scene for 10 s (600 frames), the loading scene for 1.2 s.
    EXPECT_NEAR(opened[1].first - opened[0].first, 600, 3);
    EXPECT_NEAR(opened[3].first - opened[2].first, 72, 3);
    const std::string first = log("first");
    std::smatch taps;
    ASSERT_TRUE(std::regex_search(
        first, taps, std::regex(R"(bot: tapped Play (\d+) times in the menu and Menu (\d+) times)")));
    EXPECT_GE(std::stoi(taps[2]), 1) << "the run ended and its results panel led back to the menu";
    EXPECT_EQ(first.find(" error "), std::string::npos) << first;

    ASSERT_EQ(run("second", "--headless --no-draw --frames 120 --data-dir " + data), 0) << out("second");
    auto again = scenesOpened(log("second"));
    ASSERT_EQ(namesOf(again), (std::vector<std::string>{"Intro", "MainMenu"})) << log("second");
    EXPECT_NEAR(again[1].first - again[0].first, 60, 3) << "the loading panel holds the first scene for 1 s";
}

}  // namespace
