// Every level of the level list, played by the real program headless for one seeded minute under the bot:
// nothing is logged as a warning or an error, launcher pairs arrive, and every mechanism the level places
// logs that it acted. The list of mechanisms comes from the level's own scene file and the prefabs it
// copies, so a new level needs no code here.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "tools/LevelCatalog.h"

namespace {

// What each mechanism logs when it acts, by its component type.
const std::map<std::string, std::string> kActs = {
    {"StartManager", "level start: "},
    {"HammerTrap", "trap: hammer \""},
    {"SwitchHammer", "switch: hammer switch \""},
    {"SwitchHinge", "switch: hinge switch \""},
    {"SwitchSaw", "\" drops the saw"},
    {"LightAlert", "\" blinks"},
    {"LightRoadManager", "\" goes dark"},
    {"SwitchRocket", "\" launched on path"},
    {"Rocket", "\" explodes"},
    {"BalloonEvil", "enemy: balloon \""},
    {"Cannon", "\" fires"},
    {"CannonAutoShot", "\" shoots"},
    {"RandomAirCannon", "(draw "},
    {"AutoHingeJoin", "\" latches onto"},
    {"hingeJoinMotoManager", "\" stops on the ground"},
    {"MoveWheel", "moving: cart \""},
    {"BoatManager", "moving: boat \""},
    {"RotateItem", "\" spins"},
    {"LockDoor", "moving: door \""},
    {"FireControl", "\" throws sparks"},
    {"Grass", "fire: grass \""},
    {"SmartBomb", "bomb: smart bomb \""},
    {"Rope2D", "rope: a segment of \""},
    {"Slicer2DManager", "slicing: \""},
    {"ReleaseChild", "\" lets go of"},
    {"GroupBox", "breaks together"},
    {"ChestManager", "pickup: chest \""},
    {"TreasureManager", "pickup: treasure \""},
    {"AppleBag", "pickup: apple bag \""},
    {"StarItem", "pickup: star \""},
};

class LevelUnderBot : public e2e::ProgramRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelUnderBot, AMinuteLogsNoFaultBringsLaunchersAndEveryMechanismActs) {
    const std::string scene = GetParam();
    const std::string data = (dir / "data").string();
    ASSERT_EQ(run("run", "--headless --no-draw --bot --scene " + scene +
                             " --frames 3600 --seed 5 --data-dir " + data),
              0)
        << out("run");
    const std::string log = this->log("run");
    EXPECT_EQ(log.find(" warning "), std::string::npos) << log;
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    EXPECT_NE(log.find("level: launchers \""), std::string::npos) << "no launcher pair arrived";
    // A switch's indicator light is part of the switch: it goes dark when the switch is off.
    const auto placed =
        tools::placedTypes(EMBERLOFT_CONTENT_DIR, scene,
                           {"SwitchHammer", "SwitchHinge", "SwitchSaw", "SwitchRocket"}, {"LightAlert"});
    int checked = 0;
    for (const auto& [type, count] : placed) {
        auto act = kActs.find(type);
        if (act == kActs.end()) continue;
        ++checked;
        EXPECT_NE(log.find(act->second), std::string::npos)
            << scene << ": the " << type << " placed (" << count << ") never logged \"" << act->second
            << "\"";
    }
    RecordProperty("mechanisms_checked", checked);
}

std::string sceneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Levels, LevelUnderBot,
                         ::testing::ValuesIn(tools::levelScenes(EMBERLOFT_CONTENT_DIR)), sceneName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelUnderBot);

}  // namespace
