// Skeletons on screen: world skeletons draw their parts as sprites through the main camera.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Tuned to this file's scene, where the camera clears to pure blue. Blue needs red and green under
// 0.1 and wool needs both above 0.75, so no colour passes both, and a half-blended edge pixel
// passes neither.
bool isBlue(Color c) { return c.r < 0.1f && c.g < 0.1f && c.b > 0.9f; }
bool isWool(Color c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f; }

TEST(SkeletonDrawing, SheepPartsDrawWhereTheFigureStandsAndStopWhenDisabled) {
    engine::testing::Harness h;
    h.loadScene("SkeletonDrawing", [](Scene&) {});
    auto& cam = h.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    auto& sheep = h.createObject("Sheep");
    sheep.transform().setPosition({1, 1, 0});
    auto& spine = sheep.addComponent<SkeletonAnimation>();
    spine.skeletonData = Resources::load<SkeletonData>("skeletons/sheep");
    spine.setAnimation("stand", true);

    // Camera size 5: 128 pixels per unit, so the body's middle at (1, 1) lands on pixel (488, 512).
    h.runFrames(1);
    // The frame is 1280 pixels high for 10 world units, and its centre is (360, 640). World (1, 1)
    // is 360 + 128 = 488 across and 640 - 128 = 512 down, so rows count from the top.
    auto frame = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(isWool(frame->pixel(488, 512)));
    // Column 232 is 360 - 128, world (-1, 1). Background there shows that the wool pixel comes
    // from the sheep's own place and not from a picture filling the frame.
    EXPECT_TRUE(isBlue(frame->pixel(232, 512)));

    spine.setEnabled(false);
    // Disabling shows on screen only once another frame is drawn.
    h.runFrames(1);
    frame = Screen::readPixels({0, 0, 720, 1280});
    EXPECT_TRUE(isBlue(frame->pixel(488, 512)));
}

TEST(SkeletonDrawing, MissingPartSpriteIsLoggedOnce) {
    engine::testing::Harness h;
    h.loadScene("SkeletonDrawing", [](Scene&) {});
    auto& cam = h.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    std::vector<std::string> errors;
    auto data = SkeletonData::fromJson(
        Json::parse(R"({ "parts": [ {"name": "ghost", "sprite": "art/no_such_part"} ] })"), errors);
    auto& go = h.createObject("Ghost");
    auto& spine = go.addComponent<SkeletonAnimation>();
    spine.skeletonData = data.get();
    // Several frames give the missing sprite repeated chances to be reported; an exact count of 1
    // fails on silence as well as on one error per frame.
    h.runFrames(3);
    EXPECT_EQ(Log::count("no_such_part", LogLevel::Error), 1);
}

}  // namespace
