// The mechanisms workshop (the developer's test level "test", opened by --test-level) played by the real
// program, headless and seeded, after a tap on the start dialog: within eleven seconds every mechanism in it
// acts at least once (its log line, or what it left in the store), and nothing is logged as a warning or an
// error. Its treasure pays like any other but lights no trophy: the trophies belong to the level list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRun.h"

namespace {

// What each mechanism logs when it acts.
const char* const kActs[] = {
    "level start: 2 shots for a bonus of 100",         // the start manager
    "level start: the star flies to the gauge",        // the start dialog, tapped
    "level: \"AirCrate\" ",                            // the random remover draws (stays or is left out)
    "light: \"WarningLight\" blinks",                  // warning light
    "trap: hammer \"Hammer\" starts pounding",         // hammer trap
    "switch: hammer switch \"SwitchHammer\" off",      // its switch, struck by the chute's weight
    "switch: hinge switch \"SwitchHinge\" off",        // the spinning arm's switch
    "switch: saw switch \"SwitchSaw\" drops the saw",  // saw switch
    "trap: road light \"Sensor\" goes dark",           // road light
    "rocket: \"Rocket\" launched on path",             // rocket switch and rocket
    "rocket: \"Rocket\" explodes",                     //
    "enemy: balloon \"EvilBalloon\" pops",             // the balloon in the rocket's blast
    "cannon: \"Cannon\" fires",                        // cannon, knocked by a ball
    "cannon: \"CannonAuto\" shoots",                   // automatic cannon
    "cannon: automatic cannon \"CannonAuto\" broken",  //
    "moving: hinge \"LatchHook\" latches onto",        // latching hinge
    "moving: motor of \"Deck\" stops on the ground",   // ground-stopped motor
    "moving: cart \"Cart\" turns back",                // cart
    "moving: boat \"Boat\" ",                          // boat (drifts home, drops its cargo)
    "moving: \"Spinner\" spins",                       // spinner
    "moving: door \"Lock\" opens",                     // lock door, once its key drops
    "fire: \"FirePit\" throws sparks",                 // fire pit, hit by the ball
    "pickup: apple bag \"AppleBag\" spills",           //
    "pickup: star \"Star\" taken",                     //
    "pickup: chest \"Chest (1)\" paid",                //
    "pickup: treasure \"TreasureWorkshop\" paid",      //
    "pickup: coin panel shows",                        //
};

class WorkshopRun : public e2e::ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(WorkshopRun, EveryMechanismActsAndTheStoreKeepsWhatThePickupsPaid) {
    const std::string tap = (dir / "tap.jsonl").string();
    std::ofstream(tap) << "{\"t\": 0.8, \"tap\": [360, 700]}\n";
    const std::string data = (dir / "data").string();
    ASSERT_EQ(run("run", "--headless --no-draw --test-level --frames 660 --seed " +
                             std::to_string(GetParam()) + " --script " + tap + " --data-dir " + data),
              0)
        << out("run");
    const std::string log = this->log("run");
    for (const char* act : kActs) EXPECT_NE(log.find(act), std::string::npos) << "never logged: " << act;
    EXPECT_EQ(log.find(" warning "), std::string::npos) << log;
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;

    // The chest and the treasure paid into the coin total, the chest is remembered for the next play
    // and the treasure is on the trophy screen; the balloon gave its experience.
    auto stored = e2e::storedValues(dir / "data" / "temp3.kvf");
    auto paid = [&log](const std::string& what) {
        auto at = log.find(what + " paid ");
        return at == std::string::npos ? -1 : std::stoi(log.substr(at + what.size() + 6));
    };
    const int coins = paid("chest \"Chest (1)\"") + paid("treasure \"TreasureWorkshop\"");
    EXPECT_EQ(stored["CCC"], "double:" + std::to_string(coins) + ".0");
    EXPECT_EQ(stored["testChest (1)"], "int:1");
    EXPECT_EQ(stored["TreasureWorkshop"], "bool:1");
    EXPECT_EQ(stored["TreasureNofi"], "bool:1");
    for (int n = 1; n <= 38; ++n)
        EXPECT_EQ(stored.count("Treasure" + std::to_string(n)), 0u) << "the workshop lit trophy " << n;
    EXPECT_NE(stored["PXP"], "");
}

// Two seeds that differ in the rocket's path and in whether the random remover keeps its crate.
INSTANTIATE_TEST_SUITE_P(Seeds, WorkshopRun, ::testing::Values(2, 7));

}  // namespace
