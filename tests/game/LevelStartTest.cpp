// The level start on the real start-dialog template: the shots and coin bonus each level code names, the
// full star gauge, a level that asks for no shots, and the star flying into the gauge while paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/core/RunState.h"
#include "game/core/TextRef.h"
#include "game/level/DialogStartLevel.h"
#include "game/level/StartManager.h"
#include "tests/game/GameHarness.h"

using engine::GameObject;

namespace {

// A level with its canvas, the start manager and its star gauge (2 of 5 as designed), and the two
// objects the start shows.
class LevelStart : public ::testing::Test {
protected:
    // Builds and starts a level. The code goes into the run state before the scene is loaded,
    // because that is where the start finds it; the manager itself is given just the number of
    // shots, its gauge and the two objects.
    void load(const std::string& levelType, int shots) {
        game::runState().Level_Type = levelType;
        h.loadScene("Level", [shots](engine::Scene&) {
            GameObject::create("UICanvas").addComponent<engine::ui::Canvas>();
            auto& gauge = GameObject::create("StarGauge", &GameObject::find("UICanvas")->transform())
                              .addComponent<engine::ui::Slider>();
            // Starting at 2 of 5 makes a refill visible. A start with 2 shots turns it into 3 of
            // 3, while a start that leaves the gauge alone keeps 2 of 5.
            gauge.maxValue = 5;
            gauge.setValue(2);
            auto& start = GameObject::create("StartManager").addComponent<game::StartManager>();
            start.NumberShotToBest = shots;
            start.star = &gauge;
            for (const char* name : {"G1", "G2"}) {
                // Both objects begin inactive so that the start's switching them on can be seen.
                // The first pass finds g1 empty and fills it; the second finds it set and fills
                // g2.
                GameObject& g = GameObject::create(name);
                g.setActive(false);
                (start.g1 ? start.g2 : start.g1) = &g;
            }
        });
        h.runFrames(2);
        manager = GameObject::find("StartManager")->getComponent<game::StartManager>();
        // Null when the start made no dialog, so tests that expect one assert it before use.
        dialog = GameObject::findObjectOfType<game::DialogStartLevel>();
    }
    gametest::GameHarness h;
    game::StartManager* manager = nullptr;
    game::DialogStartLevel* dialog = nullptr;
};

// One start to check: the level code and designed shots go in, the two texts are what the dialog
// must show.
struct CodeCase {
    const char* code;
    // Put into NumberShotToBest before the start. Some codes replace it: M shows 3 shots whether 2
    // or 7 was designed.
    int designedShots;
    const char* shotsText;
    const char* bonusText;
};

class LevelCodes : public LevelStart, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(LevelCodes, TheDialogNamesTheShotsAndBonusOfTheCodeAndTheGaugeIsFull) {
    const CodeCase& c = GetParam();
    load(c.code, c.designedShots);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(game::getText(dialog->numberShot), c.shotsText);
    EXPECT_EQ(game::getText(dialog->bonus), c.bonusText);
    EXPECT_EQ(std::to_string(manager->BonusGoldOFBest), c.bonusText);
    // Taken from the manager's number after the start, not from the designed one. The gauge holds
    // one more than the shots, so 2 shots give a maximum and a value of 3.
    float full = float(manager->NumberShotToBest + 1);
    EXPECT_EQ(manager->star->maxValue, full);
    EXPECT_EQ(manager->star->value(), full);
    // The gauge waits, hidden, for the star of the dialog.
    EXPECT_FALSE(manager->star->gameObject().activeSelf());
    EXPECT_TRUE(manager->g1->activeSelf());
    EXPECT_TRUE(manager->g2->activeSelf());
}

// M, H and TR bring their own shots and bonus; the other codes here keep the designed shots and a
// bonus of 100. M and Start appear twice with different designed shots to show the difference: M
// stays at 3, Start goes from 2 to 5. The row with 1 shot checks the singular text.
const CodeCase kCodes[] = {
    {"E", 2, "2 Shots", "100"}, {"Start", 2, "2 Shots", "100"}, {"M", 2, "3 Shots", "200"},
    {"H", 2, "4 Shots", "400"}, {"TR", 2, "4 Shots", "400"},    {"X", 2, "2 Shots", "100"},
    {"e", 1, "1 Shot", "100"},  {"M", 7, "3 Shots", "200"},     {"Start", 5, "5 Shots", "100"},
};

// The designed shots are part of the name because gtest needs unique names and the codes M and
// Start occur twice.
INSTANTIATE_TEST_SUITE_P(Codes, LevelCodes, ::testing::ValuesIn(kCodes), [](const auto& info) {
    return std::string(info.param.code) + "_" + std::to_string(info.param.designedShots);
});

// Uses H, which gives 4 shots and a bonus of 400 when shots are designed, to show that a designed
// 0 wins over the code.
TEST_F(LevelStart, NoShotsMeansNoDialogAndTheGaugeAsDesignedButTheStartStillShowsItsObjects) {
    load("H", 0);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(manager->star->maxValue, 5);
    EXPECT_EQ(manager->star->value(), 2);
    EXPECT_TRUE(manager->star->gameObject().activeSelf());
    EXPECT_TRUE(manager->g1->activeSelf());
    EXPECT_TRUE(manager->g2->activeSelf());
}

TEST_F(LevelStart, TheTappedStarFliesIntoTheGaugeInOneSecondWhilePausedAndASecondTapSendsNoSecondStar) {
    load("E", 2);
    ASSERT_NE(dialog, nullptr);
    // The reference turns false when the star is destroyed, which is how the end of the flight is
    // seen; a plain pointer could not tell.
    engine::Ref<GameObject> star = dialog->Star;
    ASSERT_TRUE(star);
    // At a tenth of normal speed, the 1.1 seconds run below are only 0.11 seconds of scaled time,
    // so the flight can finish in them only if it runs on real time.
    engine::Time::setTimeScale(0.1f);
    dialog->Onclick();
    dialog->Onclick();
    // Just short of one second the star is still flying and the gauge still hidden; 0.2 seconds
    // later both have changed.
    h.runFor(0.9);
    EXPECT_TRUE(star);
    EXPECT_FALSE(manager->star->gameObject().activeSelf());
    h.runFor(0.2);
    EXPECT_FALSE(star);
    EXPECT_TRUE(manager->star->gameObject().activeSelf());
}

}  // namespace
