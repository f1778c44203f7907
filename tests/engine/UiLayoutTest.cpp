// Where UI elements land on screen: anchors, pivots, sizes, scaling canvases, world-space canvases, and
// the order a canvas draws its elements in.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "UiRecordingRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using namespace engine;
using namespace engine::ui;
using uitest::expectRectNear;
using uitest::makeCanvas;
using uitest::makeElement;

TEST(UiLayout, AnchorsPivotAndSizePlaceElementsOnTheScreen) {
    engine::testing::Harness h;
    auto& canvas = makeCanvas();
    // Anchors are fractions of the parent and positions count upwards, while the screen rect has
    // its origin at the top left and y going down. "Moved up and right" starts from the centre
    // (360, 640): x is 360 + 50 - 50 = 360 and y is 640 - 100 - 50 = 490. Where the anchors are
    // apart, size is added to the stretch between them, so -20 leaves 10 px on each side.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, position;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {310, 590, 100, 100}},
        {"moved up and right (y up)",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 100},
         {50, 100},
         {360, 490, 100, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {200, 50}, {10, -20}, {10, 20, 200, 50}},
        {"bottom-right corner, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {80, 40},
         {0, 0},
         {640, 1240, 80, 40}},
        {"stretched with a 10 px margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {10, 10, 700, 1260}},
        {"stretched across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}, {0, 0, 720, 100}},
        {"stretched edges ignore the pivot", {0, 0}, {1, 0}, {0, 0}, {0, 60}, {0, 0}, {0, 1220, 720, 60}},
    };
    // The elements pile up on one canvas; siblings have no influence on each other's place.
    for (auto& c : cases) {
        auto& go =
            makeElement(c.what, canvas.gameObject(), c.size, c.position, c.anchorMin, c.anchorMax, c.pivot);
        expectRectNear(go.getComponent<RectTransform>()->screenRect(), c.screen, c.what);
    }
}

TEST(UiLayout, ChildrenFollowTheirParentsRectScaleAndRotation) {
    engine::testing::Harness h;
    auto& canvas = makeCanvas();
    // Centre at (360, 440), so the panel covers x 160 to 560 and y 340 to 540. The rects below all
    // follow from this.
    auto& panel = makeElement("Panel", canvas.gameObject(), {400, 200}, {0, 200});
    // Anchor and pivot are both the top-right corner, so the element sits inside the panel with
    // its right edge at 560: x starts at 520.
    auto& corner = makeElement("Corner", panel, {40, 40}, {}, {1, 1}, {1, 1}, {1, 1});
    auto& fill = makeElement("Fill", panel, {0, 0}, {}, {0, 0}, {1, 1});
    auto* rt = corner.getComponent<RectTransform>();
    expectRectNear(rt->screenRect(), {520, 340, 40, 40}, "corner of the panel");
    expectRectNear(fill.getComponent<RectTransform>()->screenRect(), {160, 340, 400, 200}, "fills the panel");
    EXPECT_EQ(rt->size(), (Vec2{40, 40}));

    // Around the centre the top-right corner moves from (560, 340) to (460, 390). The element
    // shrinks to 20, so its left edge is at 440.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    expectRectNear(rt->screenRect(), {440, 390, 20, 20}, "the panel's scale shrinks towards its pivot");

    // Puts the scale back first, so that the next check sees the rotation alone.
    panel.transform().setLocalScale({1, 1, 1});
    // The corner lies 200 right of and 100 above the centre. The turn takes it to 100 left and 200
    // above, which is (260, 240) on the screen.
    panel.transform().setLocalEulerAngles({0, 0, 90});
    // Turned a quarter counter-clockwise: the top-right corner goes to the top-left.
    expectRectNear(rt->screenRect(), {260, 240, 40, 40}, "rotated", 0.05f);

    // Objects without a RectTransform fill their parent, offset by their local position.
    panel.transform().setLocalEulerAngles({});
    auto& group = GameObject::create("Group", &panel.transform());
    group.transform().setLocalPosition({10, 0, 0});
    // The group takes on the panel's rect, moved 10 to the right, so the corner that was at x =
    // 520 is now at 530.
    auto& inGroup = makeElement("InGroup", group, {40, 40}, {}, {1, 1}, {1, 1}, {1, 1});
    expectRectNear(inGroup.getComponent<RectTransform>()->screenRect(), {530, 340, 40, 40},
                   "through a plain object");
}

TEST(UiLayout, OverlayScalesItsReferenceResolutionToTheView) {
    engine::testing::Harness h;
    // With match 0 the width decides, 720 / 360 = 2, and with 1 the height, 1280 / 1280 = 1. In
    // the first two cases both ratios agree, so 0.5 gives the same scale whichever way they are
    // blended.
    struct Case {
        Vec2 reference;
        float match;
        float scale;
    } cases[] = {{{720, 1280}, 0.5f, 1}, {{360, 640}, 0.5f, 2}, {{360, 1280}, 0, 2}, {{360, 1280}, 1, 1}};
    for (auto& c : cases) {
        // A new canvas per case, so the settings of one can't reach the next.
        auto& canvas = makeCanvas();
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        auto& go = makeElement("Corner", canvas.gameObject(), {50, 50}, {}, {0, 1}, {0, 1}, {0, 1});
        // The size grows with the scale: 50 units at scale 2 cover 100 px.
        expectRectNear(go.getComponent<RectTransform>()->screenRect(), {0, 0, 50 * c.scale, 50 * c.scale},
                       "scaled corner");
    }
}

TEST(UiLayout, WorldSpaceCanvasMapsThroughTheMainCamera) {
    engine::testing::Harness h;
    auto& camGo = GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    auto& cam = camGo.addComponent<Camera>();
    cam.orthographicSize = 5;  // 1280 px show 10 units: 128 px per unit
    camGo.transform().setPosition({0, 0, -10});

    auto& canvas = makeCanvas("WorldCanvas");
    // Places the canvas by its transform and the camera, so its own RectTransform below has to
    // state a size; the view no longer provides one.
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.sortingLayer = "Foreground";
    auto& crt = canvas.gameObject().addComponent<RectTransform>();
    crt.sizeDelta = {400, 300};
    canvas.gameObject().transform().setPosition({1, 2, 0});
    canvas.gameObject().transform().setLocalScale({0.01f, 0.01f, 1});  // 100 canvas px per unit
    auto& label = makeElement("Label", canvas.gameObject(), {100, 100});
    // 100 canvas units are one world unit or 128 px. The centre is at 360 + 128 = 488 and 640 -
    // 256 = 384, and half the size less gives the corner (424, 320).
    expectRectNear(label.getComponent<RectTransform>()->screenRect(),
                   {360 + 128 - 64, 640 - 256 - 64, 128, 128}, "one unit square at (1, 2)", 0.05f);
    EXPECT_FALSE(canvas.isScreenSpace());
    EXPECT_EQ(canvas.drawLayer(), 10);
}

TEST(UiDraw, LaterSiblingsAndChildrenDrawOnTopAndCanvasesSortByOrder) {
    engine::testing::Harness h;
    // Created first but with the higher order, so the check fails if canvases are drawn in order
    // of creation.
    auto& front = makeCanvas("Front", 5);
    auto& back = makeCanvas("Back", 0);
    // Each image gets a colour of its own, which later identifies its draw call. They may cover
    // each other, since only the order counts.
    auto image = [](GameObject& parent, const char* name, Color c) -> GameObject& {
        auto& go = makeElement(name, parent, {10, 10});
        go.addComponent<Image>().colour = c;
        return go;
    };
    auto& a = image(back.gameObject(), "A", {1, 0, 0, 1});
    image(a, "A.child", {0, 1, 0, 1});
    image(back.gameObject(), "B", {0, 0, 1, 1});
    auto& hidden = image(back.gameObject(), "Hidden", {1, 1, 0, 1});
    // Two ways of not being drawn: here the whole object is inactive, below only the image
    // component is disabled.
    hidden.setActive(false);
    auto& disabled = image(back.gameObject(), "Disabled", {0, 1, 1, 1});
    disabled.getComponent<Image>()->setEnabled(false);
    image(front.gameObject(), "Top", {1, 1, 1, 1});

    uitest::RecordingRenderer r;
    r.drawFrame();
    std::vector<Color> order;
    for (auto& c : r.calls) order.push_back(c.color());
    // A, its child, B, then the front canvas. The child comes before B because a subtree is drawn
    // in full before the next sibling.
    std::vector<Color> expected{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(order, expected);
}

TEST(UiDraw, FilledImageShowsItsFillAmountFromTheOrigin) {
    engine::testing::Harness h;
    auto& canvas = makeCanvas();
    auto& go = makeElement("Bar", canvas.gameObject(), {200, 20}, {}, {0, 1}, {0, 1}, {0, 1});
    auto& img = go.addComponent<Image>();
    img.type = ImageType::Filled;
    // Origin 0 fills from the left or the bottom, 1 from the right or the top. A quarter of 200 is
    // 50, so from the right the fill starts at x = 150. Vertical from the bottom shows the lower
    // half, which is y 10 to 20 on the screen.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect screen;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 20}},
        {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 20}},
        {FillMethod::Vertical, 0, 0.5f, {0, 10, 200, 10}},
        {FillMethod::Vertical, 1, 0.5f, {0, 0, 200, 10}},
        {FillMethod::Horizontal, 0, 7.0f, {0, 0, 200, 20}},  // clamped
    };
    uitest::RecordingRenderer r;
    for (auto& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        r.drawFrame();
        // Still one call after several frames, so the recorder holds only the latest frame. The
        // ASSERT also guards the index below.
        ASSERT_EQ(r.calls.size(), 1u);
        expectRectNear(r.calls[0].bounds(), c.screen, "fill");
    }
    // Nothing to show means no draw call at all, not one of zero width.
    img.fillAmount = 0;
    r.drawFrame();
    EXPECT_TRUE(r.calls.empty());
}

TEST(UiDraw, ImagesShowTheirSpritesPartOfTheTextureAndRawImagesTheirTexture) {
    engine::testing::Harness h;
    auto& canvas = makeCanvas();
    auto atlas = std::make_shared<Texture>(100, 50);
    // The right half of the 100 x 50 atlas, 50 x 50 pixels, which is u from 0.5 to 1 over the full
    // height.
    Sprite rightHalf(atlas, {50, 0, 50, 50}, {0.5f, 0.5f});
    auto& go = makeElement("Icon", canvas.gameObject(), {200, 100}, {}, {0, 1}, {0, 1}, {0, 1});
    auto& img = go.addComponent<Image>();
    // Set through a plain pointer to a local of this test, so rightHalf has to exist for as long
    // as the image draws it.
    img.sprite = &rightHalf;
    // The square sprite gets the box's height, 100, and is centred in the width of 200: x from 50
    // to 150.
    img.preserveAspect = true;
    uitest::RecordingRenderer r;
    r.drawFrame();
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, atlas.get());
    expectRectNear(r.calls[0].bounds(), {50, 0, 100, 100}, "square sprite centred in a wide box");
    EXPECT_EQ(r.calls[0].vertices[0].uv, (Vec2{0.5f, 0}));  // top-left corner
    EXPECT_EQ(r.calls[0].vertices[2].uv, (Vec2{1, 1}));     // bottom-right corner

    img.type = ImageType::Filled;
    // The texture is cut along with the shape and not squeezed: half of u 0.5 to 1 ends at 0.75.
    img.fillAmount = 0.5f;
    r.drawFrame();
    EXPECT_EQ(r.calls[0].vertices[2].uv, (Vec2{0.75f, 1}));
    // Takes the size from the sprite's own part of the texture, 50 x 50, and not from the whole
    // atlas.
    img.setNativeSize();
    EXPECT_EQ(go.getComponent<RectTransform>()->sizeDelta, (Vec2{50, 50}));

    // A sprite made at run time (a screen capture) lives as long as the image shows it.
    auto capture = std::make_shared<Sprite>(std::make_shared<Texture>(32, 16), Rect{}, Vec2{0.5f, 0.5f});
    // The shared pointer is moved away next, so the image holds the last owner. This plain pointer
    // is for the comparison only and stays valid just as long as the image keeps the sprite.
    const Sprite* capturePtr = capture.get();
    img.setSprite(std::move(capture));
    r.drawFrame();
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, &capturePtr->texture());

    // A downloaded picture stays alive while a raw image shows it.
    img.setEnabled(false);
    auto& rawGo = makeElement("Raw", canvas.gameObject(), {64, 64});
    auto& raw = rawGo.addComponent<RawImage>();
    r.drawFrame();
    EXPECT_TRUE(r.calls.empty());  // no texture yet: nothing drawn
    auto icon = std::make_shared<Texture>(8, 8);
    const Texture* iconPtr = icon.get();
    // As with the sprite, the raw image is now the only owner of the texture.
    raw.setTexture(std::move(icon));
    // A quarter of the texture stretched over the whole element, so the bottom-right vertex has uv
    // (0.5, 0.5).
    raw.uvRect = {0, 0, 0.5f, 0.5f};
    r.drawFrame();
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].texture, iconPtr);
    EXPECT_EQ(r.calls[0].vertices[2].uv, (Vec2{0.5f, 0.5f}));
    // The cast selects the overload for a plain pointer. Without a texture the raw image draws
    // nothing again, as before the first one was set.
    raw.setTexture(static_cast<Texture*>(nullptr));
    r.drawFrame();
    EXPECT_TRUE(r.calls.empty());
}
