// The platform services as a player sees them, on the real scenes and templates, drawn headless and written
// to the pictures folder (PicturesDir.h): the rating dialog over the menu, the promoted-apps dialog with icons
// from a real list server on 127.0.0.1, the leaderboard screen with the player's runs, and the picture a
// share sends from the results panel, watermark included. Each picture's key facts are checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ListServer.h"
#include "PicturesDir.h"
#include "ServicesTestUtil.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Config.h"
#include "engine/platform/GameServices.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "game/core/RunState.h"
#include "game/core/Sevice.h"
#include "game/level/WinPanel.h"
#include "game/services/DialogRate.h"
#include "game/services/LoadListAds.h"
#include "game/services/SharePreview.h"

using engine::GameObject;

namespace {

// An app icon: a rounded square in a colour of its own with a light disc in it.
std::string icon(float hue) {
    const int n = 96;
    engine::Texture t(n, n);
    // A cosine with period 1 in `hue`, kept between 0.05 and 0.95, with the three channels a third
    // of a turn apart. Hue 0 gives about 0.95, 0.28 and 0.28, a red.
    auto channel = [&](float shift) { return 0.5f + 0.45f * std::cos(6.2832f * (hue + shift)); };
    const engine::Color base{channel(0), channel(0.33f), channel(0.67f), 1};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures how far the pixel lies beyond a 30 pixel half-width around the centre,
            // which gives straight edges and corners of radius 18. Pixel (0, 47) has 17.5 and 0
            // and is painted; pixel (0, 0) has 17.5 twice, 612.5 against 324, and is skipped.
            const float cx = std::max(0.0f, std::abs(x - 47.5f) - 30),
                        cy = std::max(0.0f, std::abs(y - 47.5f) - 30);
            if (cx * cx + cy * cy > 18 * 18) continue;
            const float d = std::hypot(x - 47.5f, y - 52.0f);
            t.setPixel(x, y, d < 22 ? engine::Color{1, 0.97f, 0.85f, 1} : base);
        }
    auto bytes = t.encodePNG();
    // The response body is a string, so the bytes are copied by range; that keeps the zero bytes a
    // PNG contains.
    return std::string(bytes.begin(), bytes.end());
}

class ServicesPictures : public ::testing::Test {
protected:
    // Declared before the harness and so destroyed after it: the engine is torn down while the
    // server still exists.
    gametest::ListServer server;
    gametest::GameHarness h;

    void SetUp() override {
        // The digits in the path choose the colour: "/icons/hue3.png" is drawn with hue 0.3, so
        // the seven entries get hues from 0.1 to 0.7.
        server.server.Get(R"(/icons/hue(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(icon(std::stof(req.matches[1].str()) / 10.0f), "image/png");
        });
        std::vector<std::string> apps;
        const char* names[] = {"Sky Farm",    "Rope Hero", "Bomb Bay", "Emberloft",
                               "Glass Tower", "Sheep Run", "Fire Fly"};
        for (int i = 0; i < 7; ++i) {
            std::string a =
                gametest::app(i + 1, i == 3 ? "com.example.emberloft" : "com.maker.game" + std::to_string(i),
                              "/icons/hue" + std::to_string(i + 1) + ".png");
            // Swaps the helper's default name for a readable one. "Game 1" to "Game 7" are 6
            // characters long, so a tenth entry would need another length; if the name is not
            // found, replace() throws.
            a.replace(a.find("Game " + std::to_string(i + 1)), 6, names[i]);
            apps.push_back(a);
        }
        server.setBody(gametest::list(apps));
        // Set before a test loads the menu, because the menu is where the list is fetched.
        engine::Config::set("promotedApps.host", server.host());
        gametest::recordLinks();
    }
    static void save(const engine::Texture& shot, const char* name) {
        EXPECT_TRUE(shot.savePNG(testpictures::picture(name)));
    }
    // Reads the full 720 x 1280 screen. The result can be null, so each test asserts on it before
    // saving.
    static std::unique_ptr<engine::Texture> screen() { return engine::Screen::readPixels({0, 0, 720, 1280}); }
    static void press(const char* path) {
        GameObject* go = GameObject::find(path);
        ASSERT_TRUE(go) << path;
        go->getComponent<engine::ui::Button>()->press();
    }
    void menu() {
        ASSERT_TRUE(h.loadScene("MainMenu"));
        // The hub lookup gives null until a hub exists, so it is tested before the list is asked
        // for.
        ASSERT_TRUE(h.runUntil(
            [] { return game::LoadListAds::ofHub() && game::LoadListAds::ofHub()->isListLoaded(); }, 5));
        h.runFor(3);  // the wall's icons and names come in
    }
};

TEST_F(ServicesPictures, TheRatingDialogOverTheMenu) {
    menu();
    press("UICanvas/btnRate");
    h.runFor(0.8);
    auto* dialog = GameObject::findObjectOfType<game::DialogRate>();
    ASSERT_TRUE(dialog);
    // Rates before the picture is taken, and the 0.3 s after it let the dialog show the choice.
    dialog->onRatePress(4);
    h.runFor(0.3);
    auto shot = screen();
    ASSERT_TRUE(shot);
    save(*shot, "rating_dialog.png");
    // The dialog is still open after the rating press. This is the flag that makes the menu's back
    // key hold off its exit prompt.
    EXPECT_TRUE(game::Sevice::isDialogRateShow);
}

TEST_F(ServicesPictures, ThePromotedAppsDialogWithDownloadedIcons) {
    menu();
    press("UICanvas/buttonMore");
    h.runFor(2.5);
    // Matches on part of the name, so the suffix of an instantiated copy does no harm. With no
    // dialog on the canvas, at(0) throws instead of reading past the end.
    GameObject* dialog = gametest::onCanvas("DialogApps").at(0);
    engine::Transform* grid = dialog->transform().find("Panel/Grid");
    ASSERT_EQ(grid->childCount(), 2);
    auto shot = screen();
    ASSERT_TRUE(shot);
    save(*shot, "promoted_apps.png");
    // Six icons came in: the first entry's picture is no longer the template's grey.
    auto* image = grid->child(0)->child(0)->find("Image")->gameObject().getComponent<engine::ui::RawImage>();
    // 96 is the width icon() draws, so this picture came from the list server.
    EXPECT_EQ(image->texture()->width(), 96);
}

TEST_F(ServicesPictures, TheLeaderboardScreenWithThePlayersRuns) {
    menu();
    engine::GameServices& games = engine::GameServices::current();
    games.activate(false);
    games.signIn({});
    h.runFrames(2);
    ASSERT_TRUE(games.isSignedIn());
    const std::string board = engine::Config::getString("gameServices.leaderboardId");
    int day = 1;
    // The scores are reported neither rising nor falling, so an order by score differs from the
    // order of reporting.
    for (int score : {7, 12, 3, 18, 9}) {
        // `day` is captured by value, so the step of three days below does not move a clock
        // already installed; each score gets a clock of its own.
        engine::DateTime::setClock([day] { return *engine::DateTime::fromParts(2026, 4, day, 17, 30); });
        games.reportScore(score, board, {});
        day += 3;
    }
    // The clock is set globally, so the fixed one is taken away before the screen opens and before
    // other tests run.
    engine::DateTime::setClock(nullptr);
    h.runFrames(2);
    games.showLeaderboard();
    h.runFrames(2);
    ASSERT_TRUE(games.isShowingScreen());
    auto shot = screen();
    ASSERT_TRUE(shot);
    save(*shot, "leaderboard.png");
}

TEST_F(ServicesPictures, TheSharedPictureFromTheResultsPanelCarriesTheWatermark) {
    engine::AndroidBridge::install(std::make_unique<engine::DesktopAndroidBridge>());
    ASSERT_TRUE(h.loadScene("E1"));
    h.runFrames(2);
    press("UICanvas/TapToStart");
    h.runFor(3);
    // Set by hand so that the panel has a result to show without a level being played to its end.
    game::runState().sheepPass = 14;
    GameObject::findObjectOfType<game::WinPanel>(true)->Show();
    h.runFor(2);
    press("UICanvas/WinPanel/Face/btnShare");
    h.runFrames(3);
    engine::Transform* watermark = GameObject::find("SharePopup")->transform().find("Watermark");
    ASSERT_TRUE(watermark);
    EXPECT_FALSE(watermark->gameObject().activeSelf()) << "the watermark is only in the picture";
    ASSERT_TRUE(GameObject::find("SharePopup/Window"));
    h.runFor(0.3);
    auto popup = screen();
    ASSERT_TRUE(popup);
    save(*popup, "share_popup.png");

    press("SharePopup/Window/Panel/BtnShare");
    h.runFor(1);
    const auto file = game::SharePreview::shareFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto shared =
        engine::Texture::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    ASSERT_TRUE(shared) << error;
    // The file itself is decoded, not the texture in memory, so this is what a receiving app would
    // get: 90 % of 720 x 1280 is 648 x 1152.
    EXPECT_EQ(shared->width(), 648);
    EXPECT_EQ(shared->height(), 1152);
    // The watermark's band runs along the top of the picture: dark behind its yellow name.
    const engine::Color band = shared->pixel(600, 40);
    // The three channels add up to 3 for white, so a sum below 1.2 means a dark pixel.
    EXPECT_LT(band.r + band.g + band.b, 1.2f);
    save(*shared, "shared_screenshot.png");
}

}  // namespace
