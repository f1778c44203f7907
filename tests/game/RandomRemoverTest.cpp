// The random remover that thins a level at its start: the chance it keeps its object, set by hand or by
// the level's difficulty letter, at the edges of each chance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameHarness.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/level/MainScript.h"

#include "game/actors/RandomAirCannon.h"

namespace {

struct Draw {
    int percent;
    const char* letter;
    int r;  // the draw, 0 to 99
    bool removed;
};

class RandomRemover : public ::testing::TestWithParam<Draw> {};

TEST_P(RandomRemover, KeepsItsObjectForDrawsUpToItsChance) {
    const Draw& d = GetParam();
    EXPECT_EQ(game::RandomAirCannon::removes(d.percent, d.letter, d.r), d.removed)
        << d.percent << " " << d.letter << " draw " << d.r;
}

INSTANTIATE_TEST_SUITE_P(Chances, RandomRemover,
                         ::testing::Values(Draw{100, "E", 99, false},  // always kept
                                           Draw{0, "H", 0, false},     // kept only on a draw of 0
                                           Draw{0, "H", 1, true},      //
                                           Draw{30, "M", 30, false},   // by hand, the letter does not count
                                           Draw{30, "M", 31, true},    //
                                           Draw{-1, "E", 50, false},   // E keeps 51 %
                                           Draw{-1, "E", 51, true},    //
                                           Draw{-1, "M", 70, false},   // M keeps 71 %
                                           Draw{-1, "M", 71, true},    //
                                           Draw{-1, "H", 80, false},   // H keeps 81 %
                                           Draw{-1, "H", 81, true},    //
                                           Draw{-1, "TR", 99, false}   // other letters keep it
                                           ),
                         [](const auto& info) {
                             const Draw& d = info.param;
                             return (d.percent < 0 ? std::string("ByLetter")
                                                   : "Percent" + std::to_string(d.percent)) +
                                    d.letter + "Draw" + std::to_string(d.r);
                         });

// In a level the remover takes its level's code from the level list, whatever the scene is called: a crate
// at its chance in a listed M level is left out exactly on the draws over 70, in a TR level it is never
// drawn for, and over forty seeds the M level keeps it about seven times in ten.
class RandomRemoverInALevel : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberloft-remover-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "levels.json") << R"({"families": ["M", "TR"], "levels": [
            {"scene": "Meadow", "code": "M", "number": 1, "family": "M"},
            {"scene": "H2", "code": "TR", "number": 1, "family": "TR"}]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Whether the crate is still there after the level's first frame, and the draw the log names (-1: none).
    std::pair<bool, int> play(const std::string& scene, uint64_t seed) {
        engine::testing::HarnessOptions o;
        o.contentDir = dir;
        o.seed = seed;
        gametest::GameHarness h(o);
        engine::Log::clear();
        h.loadScene(scene, [](engine::Scene&) {
            engine::GameObject::create("EventManager").addComponent<game::EventManager>();
            engine::GameObject::create("GameManager").addComponent<game::MainScript>();
            engine::GameObject::create("Crate").addComponent<game::RandomAirCannon>();
        });
        h.runFrames(2);
        int draw = -1;
        for (const auto& line : engine::Log::lines())
            if (auto at = line.text.find("(draw "); at != std::string::npos)
                draw = std::stoi(line.text.substr(at + 6));
        return {engine::GameObject::find("Crate") != nullptr, draw};
    }
};

TEST_F(RandomRemoverInALevel, TakesTheChanceOfTheListedCode) {
    int keptInM = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto [kept, draw] = play("Meadow", seed);
        ASSERT_GE(draw, 0) << "seed " << seed;
        EXPECT_EQ(kept, draw <= 70) << "seed " << seed << " draw " << draw;
        keptInM += kept;
        auto [keptInTR, drawInTR] = play("H2", seed);
        EXPECT_TRUE(keptInTR) << "seed " << seed;
        EXPECT_EQ(drawInTR, -1) << "seed " << seed;
    }
    EXPECT_GE(keptInM, 20);
    EXPECT_LE(keptInM, 37);
}

}  // namespace
