// The lights of the level machines: a warning light blinking once per whole second of level time until
// it turns black, and a road light that only an arrow or the heavy hammer puts out.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/LightAlert.h"
#include "game/world/LightRoadManager.h"
#include "tests/game/GameHarness.h"

using engine::Color;
using engine::GameObject;

namespace {

class Lights : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Workshop", [](engine::Scene&) {});
    }
    gametest::GameHarness h;
};

TEST_F(Lights, AWarningLightAlternatesEachWholeSecondLeavesOtherColoursAloneAndStopsOnceBlack) {
    const Color amber{1, 0.67f, 0, 1};
    const Color green{0.18f, 0.86f, 0.29f, 1};
    GameObject& go = h.createObject("WarningLight");
    auto& display = go.addComponent<engine::SpriteRenderer>();
    display.setColor(amber);
    auto& light = go.addComponent<game::LightAlert>();
    h.runFrames(1);
    EXPECT_EQ(display.color(), game::LightAlert::kColorHide);  // the first blink comes at once
    h.runFor(0.5);
    EXPECT_EQ(display.color(), game::LightAlert::kColorHide);
    h.runFor(0.6);
    EXPECT_EQ(display.color(), amber);

    display.setColor(green);  // a switch lit it: left alone
    h.runFor(2.1);
    EXPECT_EQ(display.color(), green);
    EXPECT_TRUE(light.isBlinking());

    display.setColor(Color::black());
    h.runFrames(1);
    display.setColor(amber);
    h.runFor(2.1);
    EXPECT_FALSE(light.isBlinking());
    EXPECT_EQ(display.color(), amber);
}

TEST_F(Lights, ARoadLightGoesDarkForAnArrowOrTheHeavyHammerAndNothingElse) {
    struct Case {
        const char* tag;
        bool putsOut;
    };
    for (Case c :
         {Case{"Untagged", false}, Case{"Ball", false}, Case{"arrow", true}, Case{"heavyhammer", true}}) {
        GameObject& bulb = h.createObject("Bulb");
        auto& display = bulb.addComponent<engine::SpriteRenderer>();
        display.setColor(Color::white());
        GameObject& sensor = h.createObject("Sensor");
        auto& road = sensor.addComponent<game::LightRoadManager>();
        road.bongDen = &display;
        engine::Ref<GameObject> alive = &sensor;
        GameObject& hitter = h.createObject("Hitter");
        hitter.setTag(c.tag);
        h.runFrames(1);
        road.onTriggerEnter(hitter.addComponent<engine::BoxCollider2D>());
        h.runFrames(1);
        EXPECT_EQ(display.color() == Color::black(), c.putsOut) << c.tag;
        EXPECT_EQ(!alive, c.putsOut) << c.tag;  // its own object goes, the bulb stays
        EXPECT_TRUE(bulb.activeSelf());
    }
}

}  // namespace
