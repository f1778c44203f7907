// Screenshot sharing, headless: the capture without the left and bottom borders, the watermark only in the
// picture, "screenshot.png" in the data folder, and one share for two quick presses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ServicesTestUtil.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/NativeScreenshotShare.h"
#include "game/services/SharePreview.h"

using engine::Color;
using engine::GameObject;
using game::SharePreview;

namespace {

struct RectCase {
    int w, h;
    float left, bottom;
    // Left, bottom, width and height in pixels, with the bottom measured up from the lower edge of
    // the screen.
    engine::Rect expected;
};

TEST(ShareCapture, KeepsNinetyPercentAboveTheBottomBorderAndRightOfTheLeftOne) {
    // In the first case 10 % of 1000 x 2000 gives the corner (100, 200) and 90 % gives 900 x 1800.
    // The third shows that the size does not depend on the borders: 36 + 648 leaves 36 pixels free
    // at the right. The last rounds to the nearest pixel: 100.1 becomes 100 and 900.9 becomes 901,
    // which together fill 1001 exactly.
    for (const RectCase& c : {RectCase{1000, 2000, 0.1f, 0.1f, {100, 200, 900, 1800}},
                              RectCase{720, 1280, 0.1f, 0.1f, {72, 128, 648, 1152}},
                              RectCase{720, 1280, 0.05f, 0.0f, {36, 0, 648, 1152}},
                              RectCase{1001, 2001, 0.1f, 0.1f, {100, 200, 901, 1801}}})
        EXPECT_EQ(SharePreview::captureRect(c.w, c.h, c.left, c.bottom), c.expected) << c.w << "x" << c.h;
}

// Anchors are fractions of the parent and a size delta of zero adds nothing to them, so the band
// covers exactly that share: 0 to 0.1 across a 720 pixel screen is 72 pixels.
GameObject& band(GameObject& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color c) {
    auto& go = GameObject::create(name, &parent.transform());
    auto& rt = go.addComponent<engine::ui::RectTransform>();
    rt.anchorMin = min;
    rt.anchorMax = max;
    rt.sizeDelta = {0, 0};
    go.addComponent<engine::ui::Image>().colour = c;
    return go;
}

// The four colours lie far apart in at least one channel, so near() can't take one for another in
// spite of its tolerance.
const Color kSky{0.55f, 0.8f, 0.95f, 1}, kLeft{0, 0, 1, 1}, kBottom{0, 1, 0, 1}, kMark{1, 0, 1, 1};

bool near(Color a, Color b) {
    // The tolerance takes up the rounding to 8 bits per channel, where 0.55 comes back as about
    // 0.549. Alpha is not compared.
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

class ShareTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    SharePreview* preview = nullptr;
    game::NativeScreenshotShare* share = nullptr;
    engine::ui::Button* shareButton = nullptr;
    GameObject* watermark = nullptr;
    engine::DesktopAndroidBridge* bridge = nullptr;

    void SetUp() override {
        auto b = std::make_unique<engine::DesktopAndroidBridge>();
        // Taken before the move, since `b` is empty afterwards. The installed bridge is owned
        // elsewhere; the fixture only looks at what it recorded.
        bridge = b.get();
        engine::AndroidBridge::install(std::move(b));
        h.loadScene("E1", [this](engine::Scene&) {
            auto& camera = GameObject::create("Main Camera");
            camera.setTag("MainCamera");
            camera.addComponent<engine::Camera>().backgroundColor = kSky;
            auto& canvas = GameObject::create("UICanvas");
            canvas.addComponent<engine::ui::Canvas>();
            // The strips a capture leaves out: 10 % at the left, 10 % at the bottom.
            band(canvas, "Left", {0, 0}, {0.1f, 1}, kLeft);
            band(canvas, "Bottom", {0, 0}, {1, 0.1f}, kBottom);
            // Covers x from 504 to 720 and the top 128 rows of the screen, clear of both strips,
            // so the capture includes all of it.
            watermark = &band(canvas, "Watermark", {0.7f, 0.9f}, {1, 1}, kMark);
            // Set up inactive, as content is: the components wake with their settings in place.
            auto& popup = GameObject::create("SharePopup", &canvas.transform());
            popup.setActive(false);
            auto& window = GameObject::create("Window", &popup.transform());
            // The window starts closed, so finding it active after a capture shows that the
            // capture opened it.
            window.setActive(false);
            auto& image = band(window, "Shot", {0.3f, 0.3f}, {0.7f, 0.7f}, Color::white());
            auto& button = band(window, "BtnShare", {0.3f, 0.2f}, {0.7f, 0.28f}, Color::white());
            shareButton = &button.addComponent<engine::ui::Button>();
            preview = &popup.addComponent<SharePreview>();
            preview->SharePopupImage = image.getComponent<engine::ui::Image>();
            preview->SharePopupWindow = &window;
            preview->SharePopupWatermark = watermark;
            share = &popup.addComponent<game::NativeScreenshotShare>();
            share->shareButton = shareButton;
            popup.setActive(true);
        });
        h.runFrames(2);
    }
};

TEST_F(ShareTest, TheCaptureLeavesOutTheBordersAndOnlyThePictureHasTheWatermark) {
    EXPECT_FALSE(watermark->activeSelf()) << "hidden when created";
    preview->TakeScreenshot();
    // The picture is not looked at straight after the call: the capture gets two frames in which
    // to show the watermark, read the screen and hide the watermark again.
    h.runFrames(2);
    const engine::Texture* shot = preview->createdTexture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 648);
    EXPECT_EQ(shot->height(), 1152);
    // The picture starts right of the left strip and ends above the bottom one.
    EXPECT_TRUE(near(shot->pixel(2, 600), kSky));
    // Row 1149 is counted from the top. The bottom strip starts at screen row 1152, so this is
    // just above it; a capture reaching lower would show green here. In the same way column 2 of
    // the picture is screen column 74, just past the 72 pixel strip.
    EXPECT_TRUE(near(shot->pixel(300, 1149), kSky));
    // Picture column 640 is screen column 712, inside the watermark that ends at 720.
    EXPECT_TRUE(near(shot->pixel(640, 10), kMark)) << "the watermark is in the picture";
    EXPECT_FALSE(watermark->activeSelf());
    EXPECT_TRUE(preview->SharePopupWindow->activeSelf());
    ASSERT_TRUE(preview->SharePopupImage->sprite);
    // Compared by address: the popup shows the very texture that was captured, not a copy.
    EXPECT_EQ(&preview->SharePopupImage->sprite->texture(), shot);

    h.runFrames(1);
    auto screen = engine::Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(screen);
    // Checks a point inside the watermark's area on a later frame, when the screen has been drawn
    // again without it. The left strip below must still be there, as only the picture leaves it
    // out.
    EXPECT_FALSE(near(screen->pixel(700, 10), kMark)) << "the watermark stayed on screen";
    EXPECT_TRUE(near(screen->pixel(10, 600), kLeft));
}

TEST_F(ShareTest, SaveFileWritesThePictureIntoTheDataFolderOnlyAfterACapture) {
    const auto file = h.dataDir() / "screenshot.png";
    // Without a capture there is nothing to write: the call reports false and must not leave an
    // empty file behind.
    EXPECT_FALSE(preview->saveFile());
    EXPECT_FALSE(std::filesystem::exists(file));
    preview->TakeScreenshot();
    h.runFrames(2);
    ASSERT_TRUE(preview->saveFile());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto decoded =
        engine::Texture::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 648);
    EXPECT_EQ(decoded->height(), 1152);
    // The same point as in the captured texture, now after encoding and decoding. Had the rows
    // been written upside down, row 10 would not show the watermark.
    EXPECT_TRUE(near(decoded->pixel(640, 10), kMark));
}

// A link planted at the temporary name (or at the share file) is replaced, never written through.
TEST_F(ShareTest, ALinkInTheDataFolderIsReplacedNotFollowed) {
    const auto dir = h.dataDir();
    const auto victim = dir / "victim.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the link is made.
    std::ofstream(victim) << "keep me";
    std::filesystem::create_symlink(victim, dir / "screenshot.png.tmp");
    preview->TakeScreenshot();
    h.runFrames(2);
    ASSERT_TRUE(preview->saveFile());
    std::ifstream in(victim);
    // Writing through the link would have replaced this text with picture data. The two checks
    // below show that the share file is a file of its own and that the temporary name is gone.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "screenshot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "screenshot.png.tmp"));
}

TEST_F(ShareTest, TwoQuickPressesShareOnceWithTheMessageAndThePicture) {
    preview->TakeScreenshot();
    h.runFrames(2);
    shareButton->press();
    h.runFrames(3);
    // Comes three frames after the first press, while that share is still under way, so it must be
    // dropped and not queued. The 0.7 s then let the first share finish.
    shareButton->press();
    h.runFor(0.7);
    // An ASSERT, because the next line takes the first entry and the list may be empty.
    ASSERT_EQ(bridge->started().size(), 1u);
    const engine::Intent& chooser = bridge->started()[0];
    EXPECT_EQ(chooser.action(), engine::Intent::ACTION_CHOOSER);
    EXPECT_EQ(chooser.extra(engine::Intent::EXTRA_TITLE)->text, "Share your high score");
    // The chooser only wraps the real request: title on the outside, and action, type, subject and
    // text on the intent it targets.
    const engine::Intent* send = chooser.target();
    ASSERT_TRUE(send);
    EXPECT_EQ(send->action(), engine::Intent::ACTION_SEND);
    EXPECT_EQ(send->type(), "image/png");
    EXPECT_EQ(bridge->lastSharedFile(), (h.dataDir() / "screenshot.png").string());
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "screenshot.png"));
    EXPECT_EQ(send->extra(engine::Intent::EXTRA_SUBJECT)->text,
              "I challenge you to beat my high score in Emberloft");
    EXPECT_EQ(send->extra(engine::Intent::EXTRA_TEXT)->text,
              "I challenge you to beat my high score in Emberloft. Get the Emberloft app from the link below."
              "\nCheers\n\nhttps://store.example.com/store/apps/details?id=com.example.emberloft");
    // The app kept its focus: the share is over and the next press shares again.
    EXPECT_FALSE(share->isProcessing());
    shareButton->press();
    h.runFor(0.7);
    // The list grows over the whole test, so 2 means one further share.
    EXPECT_EQ(bridge->started().size(), 2u);
}

TEST_F(ShareTest, AShareEndsOnlyWhenTheAppHasFocusAgain) {
    preview->TakeScreenshot();
    h.runFrames(2);
    // Focus is taken away before the press, so the share can start but not end.
    share->onApplicationFocus(false);  // the chooser is up
    shareButton->press();
    // Longer than the 0.7 s that are enough in the test above, so only the missing focus can be
    // what keeps the share open. A press in this state must start nothing.
    h.runFor(1.0);
    EXPECT_EQ(bridge->started().size(), 1u);
    EXPECT_TRUE(share->isProcessing());
    shareButton->press();
    h.runFor(0.7);
    EXPECT_EQ(bridge->started().size(), 1u);
    // Only now may the share end; it gets two frames to notice.
    share->onApplicationFocus(true);
    h.runFrames(2);
    EXPECT_FALSE(share->isProcessing());
}

}  // namespace
