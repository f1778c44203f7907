// A treasure found in a level survives the process being killed right after: the bot plays a treasure-hunt
// level until a treasure pays, the process is killed with SIGKILL (no clean shutdown), and the next launch's
// trophy screen counts that treasure once, and still once on the launch after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// The level and seed: its bot knocks a treasure open within a minute.
constexpr const char* kLevel = "TR1";
constexpr const char* kSeed = "4";

class TreasureTrophy : public e2e::ProgramRun {
protected:
    // Starts the program on the level and kills it once the log shows a treasure paying; the treasure's name,
    // or "" when none paid within the run.
    std::string playUntilATreasurePaysThenKill() {
        const pid_t pid =
            launch("hunt", std::string("--headless --no-draw --bot --scene ") + kLevel + " --seed " + kSeed +
                               " --frames 3600 --data-dir " + data.string());
        const std::regex paid("pickup: treasure \"(Treasure[0-9]+)\" paid");
        std::smatch m;
        std::string found;
        for (int i = 0; i < 1200 && found.empty(); ++i) {
            const std::string text = log("hunt");
            if (std::regex_search(text, m, paid)) found = m[1];
            else std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return found;
    }

    // The count the trophy screen shows after a tap on the menu's trophy button.
    std::string trophyCount(const std::string& name) {
        std::ofstream(dir / "tap.jsonl") << "{\"t\": 1.5, \"tap\": [275, 220]}\n";
        EXPECT_EQ(run(name, "--headless --no-draw --scene MainMenu --frames 240 --script " +
                                (dir / "tap.jsonl").string() + " --data-dir " + data.string()),
                  0)
            << out(name);
        std::smatch m;
        const std::string log = this->log(name);
        return std::regex_search(log, m, std::regex("trophies: ([0-9]+/[0-9]+) treasures found")) ? m[1].str()
                                                                                                  : "";
    }

    fs::path data;  // the store folder both launches share
};

TEST_F(TreasureTrophy, AFoundTreasureIsCountedOnceAfterTheProcessIsKilled) {
    data = dir / "data";
    const std::string treasure = playUntilATreasurePaysThenKill();
    ASSERT_FALSE(treasure.empty()) << "no treasure paid: " << e2e::slurp(dir / "hunt.log");

    const auto stored = e2e::storedValues(data / "temp3.kvf");
    EXPECT_EQ(stored.at(treasure), "bool:1");
    EXPECT_EQ(stored.at("TreasureNofi"), "bool:1");

    EXPECT_EQ(trophyCount("menu1"), "1/38");
    EXPECT_EQ(trophyCount("menu2"), "1/38");
}

}  // namespace
