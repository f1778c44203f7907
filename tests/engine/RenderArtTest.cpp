// Sprites from content: vector art rasterized with anti-aliasing, variants, outlines, PNG sprites, and
// broken or unknown art that is logged with its file and skipped while the game keeps running.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

TEST(VectorArt, RasterizesWithSmoothEdgesGradientsAndAnOutline) {
    Json doc = Json::parse(R"({"size": [40, 40], "shapes": [
        {"type": "circle", "center": [20, 20], "radius": 15,
         "fill": {"from": [0, 5], "to": [0, 35], "colors": ["#ff0000", "#0000ff"]}}]})");
    RasterizedArt art;
    std::string error;
    ASSERT_TRUE(VectorArt::rasterize(doc, "", art, error)) << error;
    const Texture& t = *art.texture;
    ASSERT_EQ(t.width(), 40);
    EXPECT_FLOAT_EQ(t.pixel(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(t.pixel(1, 1).a, 0.0f);
    // Top red, bottom blue.
    EXPECT_GT(t.pixel(20, 8).r, 0.6f);
    EXPECT_GT(t.pixel(20, 32).b, 0.6f);
    // Along the rim, coverage is partial: anti-aliased, not stair-stepped.
    int partial = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            if (float a = t.pixel(x, y).a; a > 0.05f && a < 0.95f) ++partial;
    EXPECT_GT(partial, 40);
    // The outline hugs the circle (radius 0.15 units around the centre pivot), counter-clockwise.
    ASSERT_GE(art.outline.size(), 8u);
    EXPECT_LE(art.outline.size(), 24u);
    EXPECT_GT(signedArea(art.outline), 0);
    for (Vec2 p : art.outline) EXPECT_NEAR(p.length(), 0.15f, 0.01f);
}

TEST(VectorArt, StrokesRingsAndLinesAndLaterShapesPaintOver) {
    Json doc = Json::parse(R"({"size": [60, 60], "shapes": [
        {"type": "circle", "center": [30, 30], "radius": 20, "stroke": "#00ff00", "width": 6},
        {"type": "line", "points": [[0, 58], [60, 58]], "stroke": "#ff0000", "width": 4},
        {"type": "rect", "rect": [25, 25, 10, 10], "fill": "#0000ff80"}]})");
    RasterizedArt art;
    std::string error;
    ASSERT_TRUE(VectorArt::rasterize(doc, "", art, error)) << error;
    const Texture& t = *art.texture;
    EXPECT_GT(t.pixel(50, 30).g, 0.9f);         // on the ring
    EXPECT_FLOAT_EQ(t.pixel(40, 30).a, 0.0f);   // inside the ring: empty
    EXPECT_GT(t.pixel(30, 58).r, 0.9f);         // the line
    EXPECT_NEAR(t.pixel(30, 30).a, 0.5f, 0.02f);  // translucent square
}

TEST(VectorArt, MalformedDocumentsNameThePlace) {
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {R"([1, 2])", "(top)"},
        {R"({"shapes": []})", "size"},
        {R"({"size": [0, 10], "shapes": []})", "size"},
        {R"({"size": [99999, 10], "shapes": []})", "size"},
        {R"({"size": [10, 10]})", "shapes"},
        {R"({"size": [10, 10], "shapes": [{"type": "star", "fill": "#ffffff"}]})", "shapes[0].type"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1], "fill": "#ffffff"}]})", "shapes[0].radius"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1], "radius": 2, "fill": "red"}]})", "shapes[0].fill"},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#ffffff"}]})", "shapes[0].points"},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 5, 5]}]})", "shapes[0]"},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 5, 5], "fill": "#ffffff", "colour": 1}]})", "shapes[0].colour"},
        {R"({"size": [10, 10], "shapes": [], "variants": {"1": {"shapes": [{"type": "line", "points": [[0, 0], [1, 1]]}]}}})", "variants.1.shapes[0]"},
        // Numbers far outside any picture would overflow the rasterizer's pixel arithmetic.
        {R"({"size": [2e21, 10], "shapes": []})", "size"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [2e21, 1], "radius": 2, "fill": "#ffffff"}]})", "shapes[0].center"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1], "radius": 3e9, "fill": "#ffffff"}]})", "shapes[0].radius"},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [-2e21, 5], [5, 5]], "fill": "#ffffff"}]})", "shapes[0].points"},
        {R"({"size": [10, 10], "shapes": [{"type": "line", "points": [[0, 0], [5, 5]], "width": 1e30, "stroke": "#ffffff"}]})", "shapes[0].width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        RasterizedArt art;
        std::string error;
        Json doc = Json::parse(c.json);
        EXPECT_FALSE(VectorArt::rasterize(doc, doc.is_object() && doc.contains("variants") ? "1" : "", art, error));
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST(Sprites, StarterArtLoadsByResourcePathWithVariants) {
    engine::testing::Harness h;
    const char* names[] = {"sheep", "ball", "bomb", "balloon", "block_wood", "block_stone", "block_metal", "block_glass"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        Sprite* s = Resources::load<Sprite>(std::string("art/") + n);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name(), n);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
        EXPECT_GE(s->outline().size(), 3u);
        EXPECT_GT(signedArea(s->outline()), 0);
        Rect b = s->localBounds();
        for (Vec2 p : s->outline()) EXPECT_TRUE((Rect{b.x - 1e-3f, b.y - 1e-3f, b.width + 2e-3f, b.height + 2e-3f}.contains(p)));
    }
    // Blocks are one unit square with a square outline; each material has three cracked looks.
    for (const char* m : {"block_wood", "block_stone", "block_metal", "block_glass"}) {
        Sprite* intact = Sprite::find(m);
        ASSERT_TRUE(intact);
        EXPECT_EQ(intact->size(), (Vec2{1, 1}));
        EXPECT_NEAR(signedArea(intact->outline()), 1.0f, 1e-4);
        const Texture* previous = &intact->texture();
        for (int look = 1; look <= 3; ++look) {
            Sprite* cracked = Sprite::find(std::string(m) + "_" + std::to_string(look));
            ASSERT_TRUE(cracked) << m << look;
            EXPECT_EQ(cracked->name(), std::string(m) + "_" + std::to_string(look));
            EXPECT_NE(cracked->texture().rgba(), previous->rgba());
            previous = &cracked->texture();
        }
        EXPECT_FALSE(Sprite::find(std::string(m) + "_4"));
    }
}

class ArtContent : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ContentLoader::contentDir();
        dir = std::filesystem::temp_directory_path() / ("emberloft-art-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "art");
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override {
        ContentLoader::setContentDir(saved);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    std::filesystem::path saved, dir;
};

TEST_F(ArtContent, BrokenAndUnknownSpritesAreLoggedAndSkipped) {
    write("art/broken.json", R"({"size": [10, 10], "shapes": [{"type": "circle", "fill": "#ffffff"}]})");
    write("art/notjson.json", "{ nope");
    write("art/badpng.png", "not a png at all");
    {
        // A real PNG sprite next to them.
        Texture t(4, 2);
        t.setPixel(0, 0, {1, 0, 0});
        ASSERT_TRUE(t.savePNG(dir / "art" / "dot.png"));
    }
    write("scenes/Broken.json", R"({"name": "Broken", "objects": [
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "@art/broken"}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "@art/missing_thing"}]},
        {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "@art/notjson"}]},
        {"name": "D", "components": [{"type": "SpriteRenderer", "sprite": "@art/badpng"}]},
        {"name": "E", "components": [{"type": "SpriteRenderer", "sprite": "@art/dot"}]}]})");
    engine::testing::HarnessOptions o;
    o.contentDir = dir;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.loadScene("Broken"));
    h.runFrames(3);
    EXPECT_TRUE(Log::contains("broken.json: shapes[0].center", LogLevel::Error));
    EXPECT_TRUE(Log::contains("unknown sprite \"missing_thing\"", LogLevel::Error));
    EXPECT_TRUE(Log::contains("notjson.json: not valid JSON", LogLevel::Error));
    EXPECT_TRUE(Log::contains("badpng.png", LogLevel::Error));
    for (const char* n : {"A", "B", "C", "D"}) {
        GameObject* go = GameObject::find(n);
        ASSERT_TRUE(go) << n;
        EXPECT_FALSE(go->getComponent<SpriteRenderer>()->sprite) << n;
    }
    Sprite* dot = GameObject::find("E")->getComponent<SpriteRenderer>()->sprite.get();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->texture().width(), 4);
    EXPECT_EQ(dot->texture().pixel(0, 0), (Color{1, 0, 0, 1}));
    // Paths that leave the art folder are refused.
    std::string message;
    EXPECT_FALSE(Resources::tryLoad(typeid(Sprite), "art/../scenes/Broken", message));
    // ... and so are absolute ones, which would otherwise find this very PNG by its full path.
    EXPECT_FALSE(Resources::tryLoad(typeid(Sprite), "art/" + (dir / "art" / "dot").string(), message));
    EXPECT_NE(message.find("may not lead outside"), std::string::npos) << message;
}

TEST(TextureCodec, RefusesGarbageAndOversizedPictures) {
    std::string error;
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(Texture::decode(junk, sizeof junk, error));
    EXPECT_FALSE(error.empty());
    Texture big(300, 300);
    auto png = big.encodePNG();
    error.clear();
    EXPECT_FALSE(Texture::decode(png.data(), png.size(), error, 200L * 200L));
    EXPECT_NE(error.find("too large"), std::string::npos);
    EXPECT_TRUE(Texture::decode(png.data(), png.size(), error));
    EXPECT_TRUE(Texture().encodePNG().empty());
}

}  // namespace
