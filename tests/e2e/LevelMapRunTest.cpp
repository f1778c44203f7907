// The level map end to end on the real content, a fresh data folder and the real program: the first launch
// goes from the comic to the menu, Play opens the map, E1 is played to its results panel, the next-level
// button (after the last level of all) leads back to the menu's map, which shows E1 played with its count.
// The record is in the store the moment the results panel opens: a process killed after that keeps it,
// and the next launch's map shows it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "e2e/ProgramRun.h"

namespace {

class LevelMapRun : public e2e::ProgramRun {
protected:
    // The list holds E1 alone, so E1's next-level button leads back to the map whatever other levels the
    // real list has.
    void SetUp() override {
        ProgramRun::SetUp();
        std::ofstream(content / "levels.json")
            << R"({"families": ["Start", "E", "M", "H", "TR"], "levels": [{"scene": "E1", "code": "E", "number": 1, "family": "E"}]})";
    }
};

TEST_F(LevelMapRun, MenuMapLevelRunNextAndTheMapShowsWhatWasPlayedEvenAfterAKill) {
    const std::string data = (dir / "data").string();
    const pid_t pid =
        launch("first", "--headless --no-draw --bot --bot-next --seed 3 --frames 200000 --data-dir " + data);
    ASSERT_GT(pid, 0);
    // Until the menu's map, reached by the next-level button, has shown E1 played; then a hard kill.
    const std::regex shown(R"(levelmap: E: E1 best (\d+))");
    std::smatch played;
    std::string first;
    for (int i = 0; i < 1200 && !std::regex_search(first, played, shown); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first = log("first");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(std::regex_search(first, played, shown)) << first;
    const std::string best = played[1];
    // The way there, scene by scene: the comic, the menu, the map (logged before any level), E1 through the
    // loading scene, and the next-level button through the loading scene back to the menu.
    const std::regex order(
        R"(loaded "Intro"[\s\S]*loaded "MainMenu"[\s\S]*levelmap: E: E1 -[\s\S]*loaded "E1")"
        R"([\s\S]*levels: E1 played, (\d+) sheep[\s\S]*next level: the map[\s\S]*)"
        R"(loaded "LoadingScene"[\s\S]*loaded "MainMenu"[\s\S]*levelmap: E: E1 best)");
    std::smatch way;
    ASSERT_TRUE(std::regex_search(first, way, order)) << first;
    EXPECT_EQ(way[1], best) << "the map shows the run's count";
    EXPECT_EQ(e2e::storedValues(dir / "data" / "temp3.kvf")["LevelBestE1"], "int:" + best);

    // The next launch, on the same folder: Play, and the map shows E1 played with the same count. (The kill
    // took the settings' unsaved first-launch mark along: the comic plays again first.)
    ASSERT_EQ(run("second", "--headless --no-draw --bot --frames 1200 --data-dir " + data), 0)
        << out("second");
    EXPECT_NE(log("second").find("levelmap: E: E1 best " + best), std::string::npos) << log("second");
}

}  // namespace
