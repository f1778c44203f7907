// The cached picture of the settled bottom layers (background, drain, banks) holds exactly what they would
// draw, on the real level E1 under the bot.
#include <gtest/gtest.h>

#include <memory>

#include "../game/GameHarness.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tools/Bot.h"

namespace {

struct Paths {
    bool layerCache, copyPath;
};

// Frame `frames` of a seeded bot run of E1, drawn with the given paths.
std::unique_ptr<engine::Texture> frameOfE1(Paths paths, int frames) {
    engine::testing::HarnessOptions options;
    options.seed = 5;
    gametest::GameHarness h(options);
    auto* render = engine::RenderSubsystem::instance();
    render->setLayerCacheEnabled(paths.layerCache);
    render->renderer()->setCopyPathEnabled(paths.copyPath);
    EXPECT_TRUE(h.loadScene("E1"));
    tools::Bot bot;
    for (int f = 0; f < frames; ++f) {
        bot.update(float(h.frameTime()));
        h.runFrames(1);
    }
    if (paths.layerCache) {
        EXPECT_GE(render->layerCacheCount(), 4u) << "background, drain and both banks";
    }
    return engine::Screen::readPixels({0, 0, 720, 1280});
}

TEST(LevelE1Drawing, TheCachedBottomLayersDrawWhatTheyWouldDrawThemselves) {
    // Past the cache's settling time, with thrown items moving in front of the cached layers. Both runs
    // draw through the triangles only: the copy path rounds edges to whole pixels, so it is compared on
    // small fixtures (RenderFrameTest), not pixel for pixel here.
    constexpr int kFrames = 150;
    auto plain = frameOfE1({false, false}, kFrames);
    auto cached = frameOfE1({true, false}, kFrames);
    ASSERT_TRUE(plain && cached);
    EXPECT_EQ(plain->rgba(), cached->rgba());
}

}  // namespace
