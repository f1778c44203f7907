// Headless frames: what the player would see at known pixels — sprites through the camera, draw order,
// tint and flips, pieces, screen overlays, letterboxing into odd output sizes, and screen capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "app/DebugKeys.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb rgbAt(const Texture& t, int x, int y) {
    Color c = t.pixel(x, y);
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// A sprite of one flat colour, `w`×`h` pixels (100 px = 1 unit), pivot in the middle.
std::unique_ptr<Sprite> flatSprite(Color c, int w = 100, int h = 100) {
    auto tex = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->setPixel(x, y, c);
    return std::make_unique<Sprite>(tex, Rect{}, Vec2{0.5f, 0.5f}, 100.0f);
}

// A screen-space overlay that fills one rectangle, like a UI image would.
class Overlay : public Behaviour, public Drawable {
public:
    Rect rect;
    Color color;
    int drawLayer() const override { return -100; }  // layers never lift world drawables over overlays
    int drawOrder() const override { return 0; }
    bool isScreenSpace() const override { return true; }
    void draw(Renderer& r, const Camera*) override { r.fillRect(rect, color); }
    void onEnable() override { Drawable::add(this); }
    void onDisable() override { Drawable::remove(this); }
};

class RenderFrame : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("RenderFrame", [](Scene&) {});
        auto& cam = h.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
    }
    SpriteRenderer& addSprite(Sprite& s, Vec2 at, const std::string& layer = "Default", int order = 0) {
        auto& go = h.createObject("s");
        go.transform().setPosition({at.x, at.y, 0});
        auto& sr = go.addComponent<SpriteRenderer>();
        sr.sprite = &s;
        sr.sortingLayer = layer;
        sr.sortingOrder = order;
        return sr;
    }
    std::unique_ptr<Texture> frame() {
        h.runFrames(1);
        return Screen::readPixels({0, 0, 720, 1280});
    }
    engine::testing::Harness h;
    Camera* camera = nullptr;
    const Rgb blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
};

TEST_F(RenderFrame, SpriteCoversItsWorldRectangleThroughTheCamera) {
    auto s = flatSprite({1, 0, 0});
    addSprite(*s, {1, 1});
    auto f = frame();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->width(), 720);
    // Size 5 → 128 px per unit: the unit square around (1, 1) spans x 424..552, y 448..576.
    EXPECT_EQ(rgbAt(*f, 488, 512), red);
    EXPECT_EQ(rgbAt(*f, 428, 452), red);
    EXPECT_EQ(rgbAt(*f, 419, 512), blue);
    EXPECT_EQ(rgbAt(*f, 488, 443), blue);
    EXPECT_EQ(rgbAt(*f, 360, 640), blue);  // the world origin is empty
}

TEST_F(RenderFrame, TheLayerCacheFollowsAMovingCamera) {
    // A sprite at rest joins the cached bottom layers; a shaking camera then sees it where it is, the kept
    // picture serves again when the camera is back at rest, and a camera that stops elsewhere gets a new one.
    auto s = flatSprite({1, 0, 0});
    addSprite(*s, {0, 0});
    auto* render = RenderSubsystem::instance();
    h.runFrames(40);
    ASSERT_GE(render->layerCacheCount(), 1u);
    struct Step {
        float cameraX;
        int redX, blueX;  // the unit square spans 128 px, centred 128 px to the left per unit of camera x
        bool fromCache;
    };
    const Step steps[] = {{1, 250, 400, false}, {0.5f, 320, 200, false}, {0, 400, 250, true},
                          {2, 150, 250, false}, {2, 150, 250, true},     {0, 400, 250, false},
                          {0, 400, 250, true}};
    for (const Step& st : steps) {
        camera->transform().setPosition({st.cameraX, 0, -10});
        auto f = frame();
        ASSERT_TRUE(f);
        EXPECT_EQ(rgbAt(*f, st.redX, 640), red) << "camera at " << st.cameraX;
        EXPECT_EQ(rgbAt(*f, st.blueX, 640), blue) << "camera at " << st.cameraX;
        EXPECT_EQ(render->layerCacheCount() > 0, st.fromCache) << "camera at " << st.cameraX;
    }
}

TEST_F(RenderFrame, DrawOrderFollowsLayerThenOrderThenRegistration) {
    auto r = flatSprite({1, 0, 0}), g = flatSprite({0, 1, 0}), w = flatSprite({1, 1, 1});
    addSprite(*r, {0, 0}, "Default", 5);
    addSprite(*g, {0.5f, 0}, "Background", 100);  // a higher order on a lower layer stays below
    addSprite(*w, {-0.5f, 0}, "Default", 5);      // same key, registered later: on top
    auto f = frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(rgbAt(*f, 360 + 32, 640), red);                   // red over green
    EXPECT_EQ(rgbAt(*f, 360 + 96, 640), green);                 // green alone
    EXPECT_EQ(rgbAt(*f, 360 - 32, 640), (Rgb{255, 255, 255}));  // white over red
}

TEST_F(RenderFrame, TintScaleRotationAndFlip) {
    // Left half red, right half green, so a flip is visible.
    auto tex = std::make_shared<Texture>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tex->setPixel(x, y, x < 50 ? Color{1, 0, 0} : Color{0, 1, 0});
    Sprite s(tex, {}, {0.5f, 0.5f});
    addSprite(s, {-1.5f, 2});
    auto& flipped = addSprite(s, {1.5f, 2});
    flipped.flipX = true;
    auto& tinted = addSprite(s, {0, -2});
    tinted.setColor({1, 1, 1, 0.5f});
    auto& turned = addSprite(s, {0, 0.5f});
    turned.transform().setLocalEulerAngles({0, 0, 180});
    turned.transform().setLocalScale({2, 1, 1});
    // These unrotated quads take the copy path; the triangles must agree with it.
    for (bool copyPath : {true, false}) {
        SCOPED_TRACE(copyPath ? "copy path" : "triangles");
        RenderSubsystem::instance()->renderer()->setCopyPathEnabled(copyPath);
        auto f = frame();
        ASSERT_TRUE(f);
        auto sx = [&](float wx) { return int(camera->worldToScreen({wx, 0, 0}).x); };
        auto sy = [&](float wy) { return int(camera->worldToScreen({0, wy, 0}).y); };
        EXPECT_EQ(rgbAt(*f, sx(-1.5f - 0.25f), sy(2)), red);
        EXPECT_EQ(rgbAt(*f, sx(-1.5f + 0.25f), sy(2)), green);
        EXPECT_EQ(rgbAt(*f, sx(1.5f - 0.25f), sy(2)), green);
        EXPECT_EQ(rgbAt(*f, sx(1.5f + 0.25f), sy(2)), red);
        // Half transparent red over blue.
        Rgb half = rgbAt(*f, sx(-0.25f), sy(-2));
        EXPECT_NEAR(half.r, 128, 3);
        EXPECT_NEAR(half.b, 127, 3);
        // Turned half a circle and twice as wide: green on the left, reaching x = -0.9.
        EXPECT_EQ(rgbAt(*f, sx(-0.9f), sy(0.5f)), green);
        EXPECT_EQ(rgbAt(*f, sx(0.9f), sy(0.5f)), red);
    }
}

TEST_F(RenderFrame, QuarterTurnsKeepTheSpriteUnmirrored) {
    // Left half red, right half green: turned a quarter counter-clockwise, red is at the bottom.
    auto tex = std::make_shared<Texture>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tex->setPixel(x, y, x < 50 ? Color{1, 0, 0} : Color{0, 1, 0});
    Sprite s(tex, {}, {0.5f, 0.5f});
    struct Case {
        float angle;
        Vec2 redAt;  // world offset from the sprite's centre where red shows
    };
    for (Case c :
         {Case{90, {0, -0.25f}}, Case{270, {0, 0.25f}}, Case{-90, {0, 0.25f}}, Case{180, {0.25f, 0}}}) {
        SCOPED_TRACE(c.angle);
        auto& sr = addSprite(s, {0, 0});
        sr.transform().setLocalEulerAngles({0, 0, c.angle});
        auto f = frame();
        ASSERT_TRUE(f);
        Vec2 red = camera->worldToScreen({c.redAt.x, c.redAt.y, 0});
        Vec2 green = camera->worldToScreen({-c.redAt.x, -c.redAt.y, 0});
        EXPECT_EQ(rgbAt(*f, int(red.x), int(red.y)), this->red);
        EXPECT_EQ(rgbAt(*f, int(green.x), int(green.y)), this->green);
        destroyImmediate(&sr.gameObject());
    }
}

TEST_F(RenderFrame, SpritesDrawnIntoTheSurfaceMatchSdlsOwnTriangles) {
    // A checker texture (so a texture read from the wrong place shows) on sprites turned, stretched,
    // half transparent and tinted, overlapping each other: drawn straight into the surface and through
    // SDL's own triangles. The two rasterize edges and pick texture pixels by their own rounding, so an
    // edge or a checker seam may fall a pixel or two apart; a texture read wrong, mirrored or blended otherwise
    // shows as many pixels.
    auto tex = std::make_shared<Texture>(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            tex->setPixel(x, y, ((x / 8 + y / 8) % 2) ? Color{1, 0.8f, 0.1f} : Color{0.1f, 0.3f, 0.9f, 0.6f});
    Sprite s(tex, {}, {0.5f, 0.5f});
    struct Case {
        Vec2 at;
        float angle;
        Vec3 scale;
        Color tint;
    };
    const Case cases[] = {
        {{-1.5f, 3}, 0, {1, 1, 1}, Color::white()},   {{1.5f, 3}, 90, {2, 1, 1}, Color::white()},
        {{-1.5f, 0}, 17, {1, 1, 1}, {1, 1, 1, 0.5f}}, {{1.2f, 0}, 133, {1.5f, 0.6f, 1}, {0.5f, 1, 0.25f, 1}},
        {{0, -3}, -61, {3, 3, 1}, Color::white()},    {{0.4f, -2.6f}, 200, {1, 1, 1}, {1, 0.5f, 0.5f, 0.8f}}};
    for (const Case& c : cases) {
        auto& sr = addSprite(s, c.at);
        sr.transform().setLocalEulerAngles({0, 0, c.angle});
        sr.transform().setLocalScale(c.scale);
        sr.setColor(c.tint);
    }
    SdlRenderer* renderer = RenderSubsystem::instance()->renderer();
    renderer->setDirectDrawingEnabled(true);
    auto direct = frame();
    renderer->setDirectDrawingEnabled(false);
    renderer->setCopyPathEnabled(false);
    auto sdl = frame();
    ASSERT_TRUE(direct && sdl);
    // A pixel differs when no pixel of the other frame at most two pixels away has its colour (SDL takes
    // texture pixels half a texture pixel off the pixel's centre: 1.3 pixels where they are stretched).
    auto close = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
    };
    long drawn = 0, differ = 0;
    for (int y = 2; y < 1278; ++y)
        for (int x = 2; x < 718; ++x) {
            const Rgb a = rgbAt(*direct, x, y);
            if (!(rgbAt(*sdl, x, y) == blue)) ++drawn;
            bool matched = false;
            for (int dy = -2; dy <= 2 && !matched; ++dy)
                for (int dx = -2; dx <= 2 && !matched; ++dx) matched = close(a, rgbAt(*sdl, x + dx, y + dy));
            differ += !matched;
        }
    EXPECT_GT(drawn, 60000);
    EXPECT_LT(double(differ), 0.01 * double(drawn)) << differ << " of " << drawn << " pixels differ";
}

// One geometry call holding quads of several colours, as a particle system draws its particles.
class Batch : public Behaviour, public Drawable {
public:
    std::shared_ptr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    int drawLayer() const override { return 0; }
    int drawOrder() const override { return 0; }
    void draw(Renderer& r, const Camera*) override { r.drawGeometry(texture.get(), vertices, indices); }
    void onEnable() override { Drawable::add(this); }
    void onDisable() override { Drawable::remove(this); }
};

TEST_F(RenderFrame, ABatchOfQuadsDrawsEachInItsOwnColour) {
    // Quads of a white texture tinted red, green and half-transparent white (over the blue background), the
    // last one turned, and a lone triangle in black: each comes out in its own colour.
    auto& batch = h.createObject("batch").addComponent<Batch>();
    batch.texture = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) batch.texture->setPixel(x, y, Color::white());
    struct Quad {
        Vec2 centre;
        float turn;
        Color tint;
        Rgb expected;
    };
    const Quad quads[] = {{{100, 100}, 0, {1, 0, 0, 1}, red},
                          {{300, 100}, 0, {0, 1, 0, 1}, green},
                          {{500, 300}, 0.6f, {1, 1, 1, 0.5f}, {128, 128, 255}}};
    for (const Quad& q : quads) {
        const int base = int(batch.vertices.size());
        const Vec2 corners[4] = {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 c = corners[i];
            const Vec2 at{q.centre.x + c.x * std::cos(q.turn) - c.y * std::sin(q.turn),
                          q.centre.y + c.x * std::sin(q.turn) + c.y * std::cos(q.turn)};
            batch.vertices.push_back({at, q.tint, uvs[i]});
        }
        batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const int t = int(batch.vertices.size());
    for (Vec2 at : {Vec2{100, 600}, Vec2{200, 600}, Vec2{150, 700}})
        batch.vertices.push_back({at, Color::black(), {0.5f, 0.5f}});
    batch.indices.insert(batch.indices.end(), {t, t + 1, t + 2});
    auto f = frame();
    ASSERT_TRUE(f);
    for (const Quad& q : quads) EXPECT_EQ(rgbAt(*f, int(q.centre.x), int(q.centre.y)), q.expected);
    EXPECT_EQ(rgbAt(*f, 150, 640), black);
    EXPECT_EQ(rgbAt(*f, 150, 50), blue);
}

TEST_F(RenderFrame, PieceDrawsItsPartOfTheTexture) {
    auto tex = std::make_shared<Texture>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tex->setPixel(x, y, y < 50 ? Color{1, 0, 0} : Color{0, 1, 0});
    Sprite s(tex, {}, {0.5f, 0.5f});
    auto& go = h.createObject("piece");
    auto& piece = go.addComponent<PieceRenderer>();
    // The lower-left triangle of the sprite: green below the middle, red above.
    piece.setPiece(&s, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}});
    auto f = frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(rgbAt(*f, 360 - 50, 640 + 40), green);
    EXPECT_EQ(rgbAt(*f, 360 - 55, 640 - 30), red);
    EXPECT_EQ(rgbAt(*f, 360 + 50, 640 - 50), blue);  // the other triangle is not drawn
}

TEST_F(RenderFrame, ScreenOverlayDrawsOverTheWorld) {
    auto s = flatSprite({1, 0, 0});
    addSprite(*s, {0, 0}, "UI", 1000);
    auto& ui = h.createObject("ui").addComponent<Overlay>();
    ui.rect = {300, 600, 40, 40};
    ui.color = {0, 1, 0, 1};
    auto f = frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(rgbAt(*f, 320, 620), green);
    EXPECT_EQ(rgbAt(*f, 400, 660), red);
}

TEST_F(RenderFrame, UiImageDrawsOverTheSpriteBelowIt) {
    auto s = flatSprite({1, 0, 0}, 200, 200);  // 2 × 2 units around the origin: 128 px a unit, so x 232…488
    addSprite(*s, {0, 0}, "Foreground", 500);
    auto& canvas = uitest::makeCanvas();
    auto& panel = uitest::makeElement("Panel", canvas.gameObject(), {40, 40}, {0, 0});
    panel.addComponent<ui::Image>().setColor({0, 1, 0, 1});
    auto f = frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(rgbAt(*f, 360, 640), green) << "the image covers the middle of the sprite";
    EXPECT_EQ(rgbAt(*f, 360 + 40, 640 + 40), red) << "the sprite shows around the image";
    EXPECT_EQ(rgbAt(*f, 360 + 150, 640), blue) << "the camera background beyond the sprite";
}

TEST_F(RenderFrame, LetterboxesTheViewIntoAnyOutputSize) {
    auto s = flatSprite({1, 0, 0});
    addSprite(*s, {0, 0});
    struct Case {
        int w, h;
        int barX, barY;  // a pixel inside a bar
        Rgb centre;
    };
    // Wider than 9:16: bars left and right; taller: bars above and below.
    for (Case c :
         {Case{1000, 1280, 60, 640, red}, Case{720, 640, 100, 320, red}, Case{720, 1600, 360, 60, red}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto* rs = RenderSubsystem::instance();
        ASSERT_TRUE(rs->setOutputSize(c.w, c.h));
        h.runFrames(1);
        auto out = rs->readOutput();
        ASSERT_TRUE(out);
        ASSERT_EQ(out->width(), c.w);
        ASSERT_EQ(out->height(), c.h);
        EXPECT_EQ(rgbAt(*out, c.barX, c.barY), black);
        EXPECT_EQ(rgbAt(*out, c.w / 2, c.h / 2), c.centre);
        SDL_Rect box = rs->renderer()->letterbox();
        EXPECT_NEAR(double(box.w) / box.h, 720.0 / 1280.0, 0.01);
        // Inside the box, off the sprite: the camera background.
        EXPECT_EQ(rgbAt(*out, box.x + 3, box.y + 3), blue);
        // The logical frame itself is unchanged by the output size.
        auto logical = Screen::readPixels({0, 0, 720, 1280});
        ASSERT_TRUE(logical);
        EXPECT_EQ(rgbAt(*logical, 360, 640), red);
    }
}

TEST_F(RenderFrame, ScreenCaptureReadsTheRequestedRegionAndEncodesPng) {
    auto s = flatSprite({1, 0, 0});
    addSprite(*s, {0, 0});
    h.runFrames(1);
    // 100×50 starting 20 px left of the sprite's left edge (x 296).
    auto shot = Screen::readPixels({276, 600, 100, 50});
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 50);
    EXPECT_EQ(rgbAt(*shot, 10, 10), blue);
    EXPECT_EQ(rgbAt(*shot, 30, 10), red);
    auto png = shot->encodePNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::string error;
    auto back = Texture::decode(png.data(), png.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 50);
    EXPECT_EQ(back->rgba(), shot->rgba());
    // A rectangle reaching past the view is clamped to it; one fully outside gives nothing.
    auto edge = Screen::readPixels({700, 1270, 50, 50});
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width(), 20);
    EXPECT_EQ(edge->height(), 10);
    EXPECT_FALSE(Screen::readPixels({800, 0, 10, 10}));
    auto file = h.dataDir() / "shot.png";
    ASSERT_TRUE(shot->savePNG(file));
    EXPECT_EQ(std::filesystem::file_size(file), png.size());
}

TEST_F(RenderFrame, DrawingCanBeSwitchedOff) {
    auto* rs = RenderSubsystem::instance();
    rs->setDrawingEnabled(false);
    h.runFrames(3);
    EXPECT_EQ(rs->framesDrawn(), 0);
    EXPECT_FALSE(Screen::readPixels({0, 0, 10, 10}));
    rs->setDrawingEnabled(true);
    h.runFrames(1);
    EXPECT_EQ(rs->framesDrawn(), 1);
}

TEST(Camera, ConvertsBetweenScreenAndWorldAtADepth) {
    engine::testing::Harness h;
    h.loadScene("Cam", [](Scene&) {});
    auto& go = h.createObject("cam");
    go.setTag("MainCamera");
    go.transform().setPosition({2, -1, -10});
    auto& cam = go.addComponent<Camera>();
    cam.orthographicSize = 4;
    EXPECT_EQ(Camera::main(), &cam);
    Vec2 centre = cam.worldToScreen({2, -1, 0});
    EXPECT_FLOAT_EQ(centre.x, 360);
    EXPECT_FLOAT_EQ(centre.y, 640);
    Vec3 top = cam.screenToWorld({360, 0});
    EXPECT_FLOAT_EQ(top.y, 3);  // size 4 above the centre
    EXPECT_FLOAT_EQ(top.z, 0);  // the default depth 10 in front of z = -10
    Vec3 p = cam.screenToWorld({100, 900}, 10);
    Vec2 back = cam.worldToScreen(p);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 900, 1e-3);
    Rect r = cam.visibleWorldRect();
    EXPECT_FLOAT_EQ(r.height, 8);
    EXPECT_NEAR(r.width, 4.5f, 1e-4);
    // Without the tag, or disabled, a camera is not the main one.
    cam.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = h.createObject("other").addComponent<Camera>();
    (void)other;
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

namespace {

TEST(DebugOverlay, CountsTheBodiesOfTheLoadedScenes) {
    engine::testing::Harness h;
    h.loadScene("Bodies", [](Scene&) {});
    for (int i = 0; i < 3; ++i) h.createObject("b").addComponent<Rigidbody2D>();
    auto& keep = h.createObject("kept");
    keep.addComponent<Rigidbody2D>();
    dontDestroyOnLoad(keep);
    h.runFrames(1);
    EXPECT_EQ(DebugOverlay::bodyCount(), 4);
    h.loadScene("Empty", [](Scene&) {});
    h.runFrames(1);
    EXPECT_EQ(DebugOverlay::bodyCount(), 1) << "the persistent body stays";
}

TEST(DebugOverlay, F1ShowsStatsAndThePhysicsLinesHandedToIt) {
    engine::testing::Harness h;
    app::installDebugKeys(h.engine());
    h.loadScene("Overlay", [](Scene&) {});
    auto& go = h.createObject("cam");
    go.setTag("MainCamera");
    go.transform().setPosition({0, 0, -10});
    go.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    DebugOverlay::setPhysicsLineSource([](std::vector<DebugLine>& out) {
        out.push_back({{-2, -1}, {2, -1}, {1, 0, 0, 1}});  // a horizontal line 128 px below the centre
    });
    h.runFrames(1);
    auto before = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(before);
    EXPECT_EQ(before->pixel(360, 768), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(RenderSubsystem::instance()->overlay().isVisible());

    Input::keyPress(Key::F1);
    h.runFrames(1);
    Input::keyRelease(Key::F1);
    h.runFrames(1);
    EXPECT_TRUE(RenderSubsystem::instance()->overlay().isVisible());
    auto shown = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->pixel(360, 768).r, 0.9f);
    // The stats panel in the top-left corner: some light text pixels.
    int lit = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 10; x < 300; ++x) lit += shown->pixel(x, y).g > 0.7f;
    EXPECT_GT(lit, 50);
    DebugOverlay::setPhysicsLineSource({});
}

}  // namespace

namespace {

TEST(HeadlessFrames, TheSameSceneDrawsTheSamePixels) {
    auto capture = [] {
        engine::testing::Harness h;
        EXPECT_TRUE(h.loadScene("ArtGallery"));
        h.runFrames(20);  // particles included
        auto t = Screen::readPixels({0, 0, 720, 1280});
        return t ? t->rgba() : std::vector<uint8_t>{};
    };
    auto a = capture();
    auto b = capture();
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b);
}

}  // namespace
