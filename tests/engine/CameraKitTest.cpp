// The camera kit on a headless main camera: following weighted targets, centring, zoom and dolly zoom
// through tweens, and shake presets that leave the camera exactly where it was.
#include <gtest/gtest.h>

#include "engine/kits/camera/CameraKit.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::kits::CameraKit;

namespace {

// Gives each test a fresh headless scene with one tagged camera at depth -10 that carries the kit.
// Tests set targets, zooms or shakes on the kit, run frames or seconds through the harness so that
// follow and tweens advance, then read the result back from the camera. cam and kit are plain
// pointers to components on the scene's object and own nothing.
class CameraKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("CameraKit", [](Scene&) {});
        auto& go = h.createObject("Camera");
        go.setTag("MainCamera");
        go.transform().setPosition({0, 0, -10});
        cam = &go.addComponent<Camera>();
        kit = &go.addComponent<CameraKit>();
        // Without smoothing the camera reaches its goal within a frame, so tests can compare
        // positions directly. A test of gradual following sets its own value.
        kit->smoothness = 0;
    }
    Vec3 camPos() const { return cam->transform().position(); }
    engine::testing::Harness h;
    Camera* cam = nullptr;
    CameraKit* kit = nullptr;
};

TEST_F(CameraKitTest, InstanceIsTheKitOnTheMainCamera) {
    EXPECT_EQ(CameraKit::instance(), kit);
    // No frame runs between the two checks, so losing the tag must show in instance() at once.
    cam->gameObject().setTag("Untagged");
    EXPECT_EQ(CameraKit::instance(), nullptr);
}

TEST_F(CameraKitTest, FollowsTheWeightedCentreOfItsTargetsKeepingDepth) {
    auto& a = h.createObject("A");
    auto& b = h.createObject("B");
    a.transform().setPosition({0, 0, 0});
    b.transform().setPosition({4, 8, 0});
    kit->addCameraTarget(&a.transform(), 1, 1);
    // Weights are per axis: 3 counts for x and 1 for y. The offset lowers this target's y from 8
    // to 6 before averaging.
    kit->addCameraTarget(&b.transform(), 3, 1, 0, {0, -2});
    h.runFrames(1);
    EXPECT_NEAR(camPos().x, 3.0f, 1e-4);  // (0*1 + 4*3) / 4
    EXPECT_NEAR(camPos().y, 3.0f, 1e-4);  // (0 + 6) / 2
    EXPECT_FLOAT_EQ(camPos().z, -10.0f);
    ASSERT_EQ(kit->cameraTargets().size(), 2u);
    EXPECT_EQ(kit->cameraTargets()[0], &a.transform());

    // A destroyed target drops out of the list; the camera stays on the other.
    destroy(b);
    h.runFrames(2);
    EXPECT_EQ(kit->cameraTargets().size(), 1u);
    EXPECT_NEAR(camPos().x, 0.0f, 1e-4);
}

TEST_F(CameraKitTest, SmoothFollowApproachesWithoutOvershoot) {
    kit->smoothness = 0.2f;
    auto& a = h.createObject("A");
    a.transform().setPosition({10, 0, 0});
    kit->addCameraTarget(&a.transform());
    h.runFrames(1);
    float first = camPos().x;
    // After one frame the camera must be strictly between its start at 0 and the target at 10,
    // neither idle nor snapped.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 10.0f);
    h.runFor(3.0);
    EXPECT_NEAR(camPos().x, 10.0f, 1e-2);
    // Takes effect without another frame and closes the small gap that smoothing may leave, hence
    // the tighter comparison.
    kit->centerOnTargets();
    EXPECT_FLOAT_EQ(camPos().x, 10.0f);
}

TEST_F(CameraKitTest, RemovingTargetsAtOnceAndOverADuration) {
    auto& a = h.createObject("A");
    auto& b = h.createObject("B");
    b.transform().setPosition({6, 0, 0});
    kit->addCameraTarget(&a.transform());
    kit->addCameraTarget(&b.transform());
    kit->removeCameraTarget(&b.transform(), 1.0f);
    // Leaving at once from the list, but still pulling while its influence fades.
    ASSERT_EQ(kit->cameraTargets().size(), 1u);
    // Both targets pull equally at first, around x = 3. Halfway through the one-second fade b must
    // still hold the camera off 0; by 1.1 seconds only a, at the origin, counts.
    h.runFor(0.5);
    EXPECT_GT(camPos().x, 0.5f);
    h.runFor(0.6);
    EXPECT_NEAR(camPos().x, 0.0f, 1e-3);

    kit->removeCameraTarget(nullptr);  // ignored
    kit->removeAllCameraTargets();
    EXPECT_TRUE(kit->cameraTargets().empty());
    cam->transform().setPosition({1, 2, -10});
    h.runFrames(2);
    EXPECT_EQ(camPos(), Vec3(1, 2, -10));  // no targets: the camera stays put
}

TEST_F(CameraKitTest, ZoomChangesTheSizeByTheAmountAndZoomsAddUp) {
    cam->orthographicSize = 6;
    kit->zoom(-2, 0.5f, Ease::InOutQuad);
    h.runFor(0.25);
    EXPECT_GT(cam->orthographicSize, 4.0f);
    EXPECT_LT(cam->orthographicSize, 6.0f);
    // Starts while the first zoom still has 0.25 seconds to go. Both must apply in full: 6 - 2 + 1
    // = 5, whichever finishes first.
    kit->zoom(+1, 0.1f, Ease::Linear);
    h.runFor(0.5);
    EXPECT_NEAR(cam->orthographicSize, 5.0f, 1e-4);
    // Zero duration applies at once, with no frame needed. 5 - 100 would be negative, so the size
    // stops at the minimum.
    kit->zoom(-100, 0, Ease::Linear);
    EXPECT_FLOAT_EQ(cam->orthographicSize, kit->minOrthographicSize);
}

TEST_F(CameraKitTest, DollyZoomAnimatesFieldOfViewAndReturnsToTheSameFraming) {
    cam->orthographicSize = 5;
    cam->fieldOfView = 100;
    kit->dollyZoom(30, 0.02f, Ease::InOutQuad);
    h.runFor(0.1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30.0f);
    EXPECT_LT(cam->orthographicSize, 5.0f);  // narrower view: a close-up
    // Returning to the starting angle of 100 must also restore the starting size of 5, so a pair
    // of dolly zooms leaves no drift.
    kit->dollyZoom(100, 0.5f, Ease::InOutQuad);
    h.runFor(0.6);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 100.0f);
    EXPECT_NEAR(cam->orthographicSize, 5.0f, 1e-3);
}

TEST_F(CameraKitTest, ShakeMovesTheCameraAndLeavesItWhereItWas) {
    // Away from the origin, so a shake that ended at zero instead of the old position would be
    // noticed.
    cam->transform().setPosition({2, 3, -10});
    kit->shake(1);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        h.runFrames(1);
        // Collected over ten frames because a single frame's offset may happen to be close to
        // zero. The bound on each frame is the preset's strength plus a little for rounding.
        moved |= Vec2::distance(camPos().xy(), {2, 3}) > 1e-3f;
        EXPECT_LE(Vec2::distance(camPos().xy(), {2, 3}), kit->shakePresets[1].strength + 1e-4f);
    }
    EXPECT_TRUE(moved);
    h.runFor(kit->shakePresets[1].duration + 0.1);
    EXPECT_FALSE(kit->isShaking());
    EXPECT_NEAR(camPos().x, 2.0f, 1e-5);
    EXPECT_NEAR(camPos().y, 3.0f, 1e-5);
}

// Following and shaking both move the camera here, so the shake's offset must not remain in the
// followed position once it ends.
TEST_F(CameraKitTest, ShakeWhileFollowingEndsOnTheTarget) {
    auto& a = h.createObject("A");
    a.transform().setPosition({5, -1, 0});
    kit->addCameraTarget(&a.transform());
    kit->shake(2);
    h.runFor(kit->shakePresets[2].duration + 0.1);
    EXPECT_NEAR(camPos().x, 5.0f, 1e-5);
    EXPECT_NEAR(camPos().y, -1.0f, 1e-5);
}

TEST_F(CameraKitTest, ShakeIndexOutOfRangeDoesNothing) {
    cam->transform().setPosition({1, 1, -10});
    // -1 and size() are the nearest indexes outside either end of the presets.
    for (int index : {-1, int(kit->shakePresets.size()), 99}) {
        kit->shake(index);
        EXPECT_FALSE(kit->isShaking()) << index;
    }
    h.runFrames(5);
    EXPECT_EQ(camPos(), Vec3(1, 1, -10));
}

}  // namespace
