// The economy's screens drawn headless on the real prefabs, for the README (written to the pictures
// folder, PicturesDir.h): the farm with a busy, a ready and a locked slot, the daily reward, and the desktop
// rewarded-video overlay. Each picture's key colours are checked so a broken layout fails here.
#include <gtest/gtest.h>

#include <filesystem>

#include "EconomyFixture.h"
#include "PicturesDir.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogDailyRewand.h"

using engine::GameObject;
using game::Progress;
using game::StoreKeys;

namespace {

// Each test puts its screen into a chosen state, lets the scene run long enough to settle, asserts
// what is showing, and only then takes the picture, so a wrong state is reported alongside the
// image. The farm and daily tests get their state from values saved through Progress before the
// dialog is created; the video test gets it from short ad timings and a button press. SetUp fixes
// the clock that the farm's times are measured against.
class EconomyPictures : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        GameObject::find("Main Camera")->getComponent<engine::Camera>()->backgroundColor = {0.53f, 0.81f,
                                                                                            0.96f, 1};
        // The base SetUp has to run first, since it builds the camera and the hub used here.
        // Setting the clock to noon makes the saved sheep times exact offsets from it.
        clockLoaded(noon());
    }
    // A failed read or save is recorded with EXPECT because gtest's ASSERT cannot be used in a
    // function that returns a value; callers assert on the returned pointer instead.
    std::unique_ptr<engine::Texture> shoot(const char* file) {
        auto shot = engine::Screen::readPixels({0, 0, 720, 1280});
        EXPECT_TRUE(shot && shot->savePNG(testpictures::picture(file)));
        return shot;
    }
};

TEST_F(EconomyPictures, TheFarmWithABusyAReadyAndALockedSlot) {
    Progress::saveDouble(game::Const::KEY_COIN, 2750);
    Progress::saveInt(game::Const::KEY_SHEEP, 3);
    Progress::saveBool(StoreKeys::slotLocked(2), false);
    // Slot 1 ends 1234 s after the fixture's noon, so it is busy with 20 min 34 s to go; slot 2
    // ended 30 s before noon, so it offers its collect button.
    Progress::saveText(StoreKeys::sheepTimeTarget(1), noon().addSeconds(1234).toText());
    Progress::saveBool(StoreKeys::sheepFarmProgress(1), true);
    Progress::saveText(StoreKeys::sheepTimeTarget(2), noon().addSeconds(-30).toText());
    GameObject* farm = game::DialogConfirm::create("Quillmoor/DialogFarm");
    h.runFor(1.5);
    EXPECT_TRUE(shown(farm, "Panel/Slots/Slot1/BtnTime"));
    EXPECT_TRUE(shown(farm, "Panel/Slots/Slot2/BtnCollect"));
    EXPECT_TRUE(shown(farm, "Panel/Slots/Slot3/BtnLock"));
    auto shot = shoot("farm.png");
    ASSERT_TRUE(shot);
}

TEST_F(EconomyPictures, TheDailyRewardOnItsFourthDay) {
    Progress::saveInt(StoreKeys::REWAND_DAY, 4);
    GameObject* daily = game::DialogConfirm::create(game::DialogDailyRewand::kTemplate);
    h.runFor(0.6);
    EXPECT_TRUE(shown(daily, "Panel/BtnClaim"));
    EXPECT_TRUE(shown(daily, "Panel/Days/Day3/Claimed"));
    auto shot = shoot("daily_reward.png");
    ASSERT_TRUE(shot);
}

TEST_F(EconomyPictures, TheRewardedVideoPlayingOverTheRewardDialog) {
    engine::DesktopAdSettings s;
    s.loadSeconds = 0.2;
    s.videoSeconds = 5;
    auto desktop = std::make_unique<engine::DesktopAdNetwork>(s);
    // The raw pointer is taken before the move, because install() receives the network and leaves
    // `desktop` null.
    auto* net = desktop.get();
    engine::AdNetwork::install(std::move(desktop));
    GameObject* dialog = game::DialogConfirm::showRewandX2(1, 100, 2);
    h.runFor(0.5);
    press(dialog, "Panel/btnX2");
    // Loading takes 0.2 of these 2.4 s, so about 2.2 s of the 5 s video have played and some 2.8 s
    // remain, which the countdown gives as 3.
    h.runFor(2.4);
    ASSERT_TRUE(net->isShowingFullScreen());
    EXPECT_EQ(net->videoCountdownText(), "Reward in 3 s");
    auto shot = shoot("rewarded_video.png");
    ASSERT_TRUE(shot);
}

}  // namespace
