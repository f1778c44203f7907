// A confirm dialog and a toast drawn over a level background, captured headless: the picture is written
// to the pictures folder (dialog_and_toast.png, PicturesDir.h) and its key colours are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameHarness.h"
#include "PicturesDir.h"
#include "engine/anim/Animator.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DialogConfirm.h"

using engine::GameObject;

namespace {

GameObject& band(GameObject& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                 engine::Color c) {
    auto& go = GameObject::create(name, &parent.transform());
    auto& rt = go.addComponent<engine::ui::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {0, 0};
    go.addComponent<engine::ui::Image>().colour = c;
    return go;
}

// Sky, two grass banks with a drain between them, and the exit below: the shape of a level.
void levelBackground() {
    auto& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>().backgroundColor = {0.53f, 0.81f, 0.96f, 1};
    auto& bg = GameObject::create("Background");
    auto& canvas = bg.addComponent<engine::ui::Canvas>();
    canvas.sortingOrder = -10;
    band(bg, "SkyLow", {0, 0.2f}, {1, 0.55f}, {0.70f, 0.89f, 0.98f, 1});
    band(bg, "HillLeft", {0, 0.2f}, {0.45f, 0.33f}, {0.55f, 0.80f, 0.40f, 1});
    band(bg, "HillRight", {0.55f, 0.2f}, {1, 0.36f}, {0.50f, 0.76f, 0.36f, 1});
    band(bg, "GroundLeft", {0, 0}, {0.34f, 0.2f}, {0.47f, 0.33f, 0.22f, 1});
    band(bg, "GroundRight", {0.66f, 0}, {1, 0.2f}, {0.47f, 0.33f, 0.22f, 1});
    band(bg, "GrassLeft", {0, 0.19f}, {0.34f, 0.21f}, {0.33f, 0.66f, 0.25f, 1});
    band(bg, "GrassRight", {0.66f, 0.19f}, {1, 0.21f}, {0.33f, 0.66f, 0.25f, 1});
    band(bg, "Exit", {0.34f, 0}, {0.66f, 0.06f}, {0.98f, 0.84f, 0.30f, 1});
    GameObject::create("UICanvas").addComponent<engine::ui::Canvas>().sortingOrder = 10;
}

TEST(DialogScreenshot, AConfirmDialogAndAToastOverALevel) {
    gametest::GameHarness h;
    h.loadScene("E1", [](engine::Scene&) { levelBackground(); });
    auto* dialog = game::DialogConfirm::show("Exit Game", "Do you want to exit game ?", true, nullptr);
    game::Toast::show("Not enough coin!", 5);
    h.runFor(1);
    EXPECT_EQ(dialog->getComponent<engine::Animator>()->currentState(), "ShowPopup_Zoom");
    auto shot = engine::Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->savePNG(testpictures::picture("dialog_and_toast.png")));

    // The panel's cream face in the middle, the dimmed sky above it, the toast's dark strip below.
    engine::Color face = shot->pixel(360, 560);
    EXPECT_GT(face.r, 0.95f);
    EXPECT_GT(face.g, 0.9f);
    engine::Color dimSky = shot->pixel(360, 100);
    EXPECT_LT(dimSky.b, 0.6f);
    engine::Color toast = shot->pixel(200, 1020);
    EXPECT_LT(toast.r, 0.25f);
}

}  // namespace
