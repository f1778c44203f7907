// The levels' first seconds, drawn headless from the real scenes, side by side in one picture for the README
// (levels_contact_sheet.png in the pictures folder, PicturesDir.h): every level of the level list, in order of play,
// four seconds into its first run under the bot. Two levels whose pictures look alike are one level: every
// pair must differ in the playfield's lower half, where the ground, the drain and the machines are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "PicturesDir.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tools/Bot.h"
#include "tools/LevelCatalog.h"

namespace {

constexpr int kViewW = 720, kViewH = 1280;
constexpr int kShrink = 4;  // each tile is a quarter of the view each way, every pixel the mean of 4×4
constexpr int kTileW = kViewW / kShrink, kTileH = kViewH / kShrink;
constexpr int kColumns = 7;

// The view shrunk to a tile.
std::unique_ptr<engine::Texture> shrink(const engine::Texture& view) {
    std::vector<uint8_t> out(size_t(kTileW * kTileH) * 4);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum +=
                            view.rgba()[size_t((y * kShrink + dy) * view.width() + x * kShrink + dx) * 4 + c];
                out[size_t(y * kTileW + x) * 4 + c] = uint8_t(sum / (kShrink * kShrink));
            }
    return std::make_unique<engine::Texture>(kTileW, kTileH, std::move(out));
}

// Mean difference of the red, green and blue values of two tiles over their lower half, 0 to 255.
double lowerHalfDifference(const engine::Texture& a, const engine::Texture& b) {
    double sum = 0;
    int n = 0;
    for (int y = kTileH / 2; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const size_t i = size_t(y * kTileW + x) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba()[i + c]) - int(b.rgba()[i + c]));
            n += 3;
        }
    return n ? sum / n : 0;
}

TEST(LevelContactSheet, EveryLevelsFirstSecondsDifferFromEveryOthers) {
    const std::vector<std::string> scenes = tools::levelScenes(EMBERLOFT_CONTENT_DIR);
    if (scenes.size() < 2) GTEST_SKIP() << "fewer than two levels in the list";
    std::vector<std::unique_ptr<engine::Texture>> tiles;
    for (const std::string& scene : scenes) {
        engine::testing::HarnessOptions options;
        options.seed = 3;
        gametest::GameHarness h(options);
        ASSERT_TRUE(h.loadScene(scene)) << scene;
        tools::Bot bot;
        for (int f = 0; f < 240; ++f) {
            bot.update(float(h.frameTime()));
            h.runFrames(1);
        }
        auto view = engine::Screen::readPixels({0, 0, float(kViewW), float(kViewH)});
        ASSERT_TRUE(view && view->width() == kViewW && view->height() == kViewH) << scene;
        tiles.push_back(shrink(*view));
    }
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_GT(lowerHalfDifference(*tiles[i], *tiles[j]), 4.0)
                << scenes[i] << " and " << scenes[j] << " look alike";

    const int rows = int((tiles.size() + kColumns - 1) / kColumns);
    std::vector<uint8_t> sheet(size_t(kColumns * kTileW * rows * kTileH) * 4, 255);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int ox = int(t % kColumns) * kTileW, oy = int(t / kColumns) * kTileH;
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet[(size_t((oy + y) * kColumns * kTileW + ox + x)) * 4 + c] =
                        tiles[t]->rgba()[size_t(y * kTileW + x) * 4 + c];
    }
    engine::Texture picture(kColumns * kTileW, rows * kTileH, std::move(sheet));
    ASSERT_TRUE(picture.savePNG(testpictures::picture("levels_contact_sheet.png")));
}

}  // namespace
