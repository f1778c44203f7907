// Sprites from content: SVG art read and drawn at the size asked, variants, outlines, the disk cache, PNG
// sprites, and broken or unknown art that is logged with its file and drawn as a placeholder.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

// A small sprite: a red square with a blue circle, a hidden layer "variant-dot" (a green dot in the top-left
// corner), the namespace bound to a prefix other than the converter's (an editor may rename it).
constexpr const char* kSquare = R"(<?xml version="1.0"?>
<!-- drawn by hand -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:e="urn:emberloft:sprite" width="100" height="50"
     viewBox="0 0 100 50" e:pivot="0.25 0.75" e:outline="0,0 100,0 100,50 0,50" e:pixels-per-unit="50">
  <rect x="0" y="0" width="100" height="50" fill="#ff0000"/>
  <circle cx="75" cy="25" r="20" fill="#0000ff"/>
  <g id="variant-dot" display="none"><rect x="0" y="0" width="10" height="10" fill="#00ff00"/></g>
</svg>)";

std::shared_ptr<const SvgArt> readArt(const std::string& text, std::string& error) {
    return SvgArt::read(text, "test.svg", error);
}

TEST(SvgArt, ReadsSizePivotOutlineAndVariantsFromTheRoot) {
    std::string error;
    auto art = readArt(kSquare, error);
    ASSERT_TRUE(art) << error;
    EXPECT_EQ(art->size(), (Vec2{100, 50}));
    EXPECT_EQ(art->pivot(), (Vec2{0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(art->pixelsPerUnit(), 50);
    EXPECT_EQ(art->variants(), std::vector<std::string>{"dot"});
    EXPECT_TRUE(art->validate(error)) << error;
    // The sprite turns the outline (art pixels, y down) into units around the pivot, counter-clockwise.
    Sprite sprite(art, "");
    EXPECT_EQ(sprite.size(), (Vec2{2, 1}));
    ASSERT_EQ(sprite.outline().size(), 4u);
    EXPECT_GT(signedArea(sprite.outline()), 0);
    for (Vec2 corner : {Vec2{-0.5f, -0.75f}, Vec2{1.5f, -0.75f}, Vec2{1.5f, 0.25f}, Vec2{-0.5f, 0.25f}})
        EXPECT_NE(std::find(sprite.outline().begin(), sprite.outline().end(), corner), sprite.outline().end())
            << corner.x << ", " << corner.y;
}

TEST(SvgArt, RefusesFilesThatAreNotSpritesAndSaysWhy) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"not xml at all", "no <svg> element"},
        {R"(<html width="10" height="10"></html>)", "not <svg>"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" e:pivot="0.5 0.5"></svg>)", "no size"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" width="10mm" height="10mm" e:pivot="0.5 0.5"></svg>)",
         "no size"},
        {R"(<svg width="10" height="10"></svg>)", "no pivot"},
        // The attribute in another namespace is not ours.
        {R"(<svg xmlns:e="urn:someone:else" width="10" height="10" e:pivot="0.5 0.5"></svg>)", "no pivot"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="10" e:pivot="middle"></svg>)", "pivot"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="10" e:pivot="0.5 0.5" e:outline="0,0 1,1"></svg>)",
         "outline"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" viewBox="0 0 100000 10" e:pivot="0.5 0.5"></svg>)",
         "1..2048"},
        // Sizes far outside any picture are refused before any pixel arithmetic sees them.
        {R"(<svg xmlns:e="urn:emberloft:sprite" viewBox="0 0 2e21 10" e:pivot="0.5 0.5"></svg>)", "1..2048"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="-3e38" e:pivot="0.5 0.5"></svg>)",
         "1..2048"},
        {R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="10" e:pivot="0.5 0.5)", "does not end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(readArt(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SvgArt, DrawsAtTheScaleAskedWithVariantsByNameAndWithinTheSideLimit) {
    std::string error;
    auto art = readArt(kSquare, error);
    ASSERT_TRUE(art) << error;
    auto base = art->rasterize("", 2.0f, error);
    ASSERT_TRUE(base) << error;
    EXPECT_EQ(base->width(), 200);
    EXPECT_EQ(base->height(), 100);
    EXPECT_EQ(base->pixel(10, 10), (Color{1, 0, 0, 1}));
    EXPECT_EQ(base->pixel(150, 50), (Color{0, 0, 1, 1}));
    auto dot = art->rasterize("dot", 2.0f, error);
    ASSERT_TRUE(dot) << error;
    EXPECT_EQ(dot->pixel(10, 10), (Color{0, 1, 0, 1}));
    EXPECT_EQ(dot->pixel(150, 50), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(art->rasterize("spots", 1.0f, error));
    EXPECT_NE(error.find("no variant \"spots\""), std::string::npos) << error;
    // However large it is asked for, no side passes the limit, and the shape keeps its proportions.
    auto huge = art->rasterize("", 1000.0f, error);
    ASSERT_TRUE(huge) << error;
    EXPECT_EQ(huge->width(), SvgArt::kMaxSide);
    EXPECT_EQ(huge->height(), SvgArt::kMaxSide / 2);
    // A root that reads but a drawing that does not parse fails when drawn, naming what is wrong.
    auto broken = readArt(
        R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="10" e:pivot="0.5 0.5"><rect </svg>)",
        error);
    ASSERT_TRUE(broken) << error;
    EXPECT_FALSE(broken->validate(error));
    EXPECT_FALSE(broken->rasterize("", 1.0f, error));
    EXPECT_NE(error.find("not a valid SVG"), std::string::npos) << error;
}

TEST(Sprites, StarterArtLoadsByResourcePathWithVariants) {
    engine::testing::Harness h;
    const char* names[] = {"sheep",      "ball",        "bomb",        "balloon",
                           "block_wood", "block_stone", "block_metal", "block_glass"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        Sprite* s = Resources::load<Sprite>(std::string("art/") + n);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name(), n);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
        EXPECT_GE(s->outline().size(), 3u);
        EXPECT_GT(signedArea(s->outline()), 0);
        Rect b = s->localBounds();
        for (Vec2 p : s->outline())
            EXPECT_TRUE((Rect{b.x - 1e-3f, b.y - 1e-3f, b.width + 2e-3f, b.height + 2e-3f}.contains(p)));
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
        Sprite* missing = Sprite::find(std::string(m) + "_4");
        ASSERT_TRUE(missing);
        EXPECT_TRUE(missing->isPlaceholder());
    }
}

class ArtContent : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("emberloft-art-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "art");
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(ArtContent, BrokenAndUnknownPicturesDrawAsPlaceholdersWithALogLine) {
    write("art/broken.svg",
          R"(<svg xmlns:e="urn:emberloft:sprite" width="10" height="10" e:pivot="0.5 0.5"><rect </svg>)");
    write("art/nopivot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)");
    write("art/old.json", R"({"size": [10, 10], "shapes": []})");
    write("art/block.svg", kSquare);
    write("art/badpng.png", "not a png at all");
    {
        // A real PNG sprite next to them.
        Texture t(4, 2);
        t.setPixel(0, 0, {1, 0, 0});
        ASSERT_TRUE(t.savePNG(dir / "art" / "dot.png"));
    }
    // One column each, x = -2.4 ... 2.4 units; the camera shows 128 logical pixels per unit.
    write("scenes/Broken.json", R"({"name": "Broken", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "A", "position": [-2.4, 0], "components": [{"type": "SpriteRenderer", "sprite": "@art/broken"}]},
        {"name": "B", "position": [-1.2, 0], "components": [{"type": "SpriteRenderer", "sprite": "@art/missing_thing"}]},
        {"name": "C", "position": [0, 0], "components": [{"type": "SpriteRenderer", "sprite": "@art/nopivot"}]},
        {"name": "D", "position": [1.2, 0], "components": [{"type": "SpriteRenderer", "sprite": "@art/old"}]},
        {"name": "E", "position": [2.4, 0], "components": [{"type": "SpriteRenderer", "sprite": "@art/block_spots"}]},
        {"name": "F", "position": [0, 3], "components": [{"type": "SpriteRenderer", "sprite": "@art/badpng"}]},
        {"name": "G", "position": [0, -3], "components": [{"type": "SpriteRenderer", "sprite": "@art/dot"}]}]})");
    engine::testing::HarnessOptions o;
    o.contentDir = dir;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.loadScene("Broken"));
    h.runFrames(2);
    struct Expect {
        const char* object;
        const char* logged;
    };
    const Expect expected[] = {
        {"A", "broken.svg: not a valid SVG drawing"},
        {"B", "unknown sprite \"missing_thing\""},
        {"C", "nopivot.svg: no pivot"},
        {"D", "old.json is vector art in the old JSON format"},
        {"E", "block.svg: no variant \"spots\""},
        {"F", "badpng.png"},
    };
    auto frame = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(frame);
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.object);
        EXPECT_TRUE(Log::contains(e.logged, LogLevel::Error)) << e.logged;
        Sprite* s = GameObject::find(e.object)->getComponent<SpriteRenderer>()->sprite.get();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isPlaceholder());
        // Its unit square shows the checker (magenta or near black) where the object stands.
        Vec3 p = GameObject::find(e.object)->transform().position();
        Color c = frame->pixel(int(360 + p.x * 128) + 3, int(640 - p.y * 128) + 3);
        EXPECT_TRUE((c.r > 0.9f && c.g < 0.1f && c.b > 0.9f) || (c.r < 0.2f && c.g < 0.2f && c.b < 0.2f))
            << c.r << " " << c.g << " " << c.b;
    }
    Sprite* dot = GameObject::find("G")->getComponent<SpriteRenderer>()->sprite.get();
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->isPlaceholder());
    EXPECT_EQ(dot->texture().width(), 4);
    EXPECT_EQ(dot->texture().pixel(0, 0), (Color{1, 0, 0, 1}));
    // Paths that leave the art folder are refused.
    std::string message;
    EXPECT_FALSE(Resources::tryLoad(typeid(Sprite), "art/../scenes/Broken", message));
    // ... and so are absolute ones, which would otherwise find this very PNG by its full path.
    EXPECT_FALSE(Resources::tryLoad(typeid(Sprite), "art/" + (dir / "art" / "dot").string(), message));
    EXPECT_NE(message.find("may not lead outside"), std::string::npos) << message;
}

TEST_F(ArtContent, PicturesAreDrawnAtTheSizeShownAndReadBackFromTheDiskCacheNextLaunch) {
    write("art/block.svg", kSquare);
    // At twice its size (art 100x50 px at 50 px a unit = 2x1 units; scale 2 -> 4x2 units = 512x256 px).
    write("scenes/Big.json", R"({"name": "Big", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Block", "scale": [2, 2, 1], "components": [{"type": "SpriteRenderer", "sprite": "@art/block_dot"}]}]})");
    auto data = dir / "data";
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        engine::testing::HarnessOptions o;
        o.contentDir = dir;
        o.dataDir = data;
        engine::testing::Harness h(o);
        ASSERT_TRUE(h.loadScene("Big"));
        h.runFrames(1);
        Sprite* s = GameObject::find("Block")->getComponent<SpriteRenderer>()->sprite.get();
        ASSERT_TRUE(s);
        // 100 art px shown over 512 logical px: drawn 5.125 texture px per art px (eighths, rounded up).
        EXPECT_EQ(s->texture().width(), 513);
        EXPECT_EQ(s->texture().height(), 256);
        EXPECT_EQ(s->texture().pixel(10, 10), (Color{0, 1, 0, 1}));
        ArtRasterizer& art = RenderSubsystem::instance()->art();
        EXPECT_EQ(art.drawnCount(), launch == 0 ? 1 : 0);
        EXPECT_EQ(art.cachedCount(), launch == 0 ? 0 : 1);
    }
    // A changed file is a new picture: it is drawn again, not read from the old entry.
    std::string changed = kSquare;
    changed.replace(changed.find("#ff0000"), 7, "#ffff00");
    write("art/block.svg", changed);
    engine::testing::HarnessOptions o;
    o.contentDir = dir;
    o.dataDir = data;
    engine::testing::Harness h(o);
    ASSERT_TRUE(h.loadScene("Big"));
    h.runFrames(1);
    EXPECT_EQ(RenderSubsystem::instance()->art().drawnCount(), 1);
    EXPECT_EQ(GameObject::find("Block")->getComponent<SpriteRenderer>()->sprite->texture().pixel(100, 100),
              (Color{1, 1, 0, 1}));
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

// A few bytes of PNG whose first data chunk claims a gigabyte: refused before the decoder reserves it.
TEST(TextureCodec, RefusesAPngChunkLongerThanItsData) {
    Texture small(4, 4);
    std::vector<uint8_t> png = small.encodePNG();
    const size_t idat = size_t(std::search(png.begin(), png.end(), "IDAT", "IDAT" + 4) - png.begin()) - 4;
    ASSERT_LT(idat + 8, png.size());
    for (int i = 0; i < 4; ++i) png[idat + size_t(i)] = uint8_t((0x40000000u >> (24 - 8 * i)) & 0xff);
    std::string error;
    EXPECT_FALSE(Texture::decode(png.data(), png.size(), error));
    EXPECT_NE(error.find("chunk is longer than the data"), std::string::npos) << error;
    // A format no file of ours uses (a grey map whose reader crashed on these bytes) is not decoded at all.
    const std::string pnm = "P52223\n3\n24445+4445436";
    EXPECT_FALSE(Texture::decode(reinterpret_cast<const uint8_t*>(pnm.data()), pnm.size(), error));
    EXPECT_NE(error.find("only PNG and JPEG"), std::string::npos) << error;
}

}  // namespace

// Pictures are made on the art workers as well as on the main thread, and the renderer keeps each upload by
// the texture's id: two textures made at once must never share one, or one is drawn in the other's place.
TEST(Textures, TexturesMadeOnSeveralThreadsAtOnceHaveDistinctIds) {
    constexpr int kThreads = 4, kEach = 20000;
    std::vector<std::vector<uint64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            ids[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i) ids[t].push_back(engine::Texture(1, 1).instanceId());
        });
    for (auto& th : threads) th.join();
    std::unordered_set<uint64_t> all;
    for (auto& v : ids) all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
}
