// UI texts: rich-text parsing, alignment and wrapping with the real DejaVu fonts, caching, missing fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "UiFixture.h"
#include "UiRecordingRenderer.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using uitest::makeCanvas;
using uitest::makeElement;

// A tag is removed only if its whole form is accepted: a named colour, five hex digits or a size
// of 0 leaves the tag, and its closing tag, in the text. A closing tag with nothing open stays
// too, so "<b>one</b></b>" keeps its second one, while an opening tag needs no closing tag to
// count.
TEST(RichText, StrippingTagsGivesThePlainText) {
    struct Case {
        const char* in;
        const char* plain;
    } cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> text", "Bold text"},
        {"<color=#ff0000>red</color> and <size=40>big</size>", "red and big"},
        {"<b><color=#00FF00>x</color></b>", "x"},
        {"<color=#ff000080>half</color>", "half"},
        {"<color=\"#ff0000\">quoted</color>", "quoted"},
        {"<b>left open", "left open"},
        {"<i>unknown</i>", "<i>unknown</i>"},
        {"<color=red>named</color>", "<color=red>named</color>"},
        {"<color=#12345>short</color>", "<color=#12345>short</color>"},
        {"<size=0>zero</size> <size=x>nan</size>", "<size=0>zero</size> <size=x>nan</size>"},
        {"</b>closing only", "</b>closing only"},
        {"a < b > c", "a < b > c"},
        {"x <b", "x <b"},
        {"<<b>a</b>", "<a"},
        {"<b>one</b></b>", "one</b>"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(stripRichText(c.in), c.plain) << c.in;
}

TEST(RichText, TagsStyleTheirRunsAndNest) {
    TextStyle base;
    base.color = {0, 0, 0, 1};
    base.size = 14;
    // Each tag changes one property and inherits the others, and its closing tag brings back the
    // value from before. So "d" is bold, red and size 20 at once, and "e" is back at the base
    // style.
    auto runs = parseRichText("a<b>b<color=#ff0000>c<size=20>d</size></color></b>e", base);
    struct Expect {
        const char* text;
        bool bold;
        Color color;
        int size;
    } expected[] = {{"a", false, {0, 0, 0, 1}, 14},
                    {"b", true, {0, 0, 0, 1}, 14},
                    {"c", true, {1, 0, 0, 1}, 14},
                    {"d", true, {1, 0, 0, 1}, 20},
                    {"e", false, {0, 0, 0, 1}, 14}};
    // Must stop the test on a mismatch, because the loop indexes expected by the number of runs.
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].style.bold, expected[i].bold) << i;
        EXPECT_EQ(runs[i].style.color, expected[i].color) << i;
        EXPECT_EQ(runs[i].style.size, expected[i].size) << i;
    }
    // With rich text off the tags are text.
    auto raw = parseRichText("<b>x</b>", base, false);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].text, "<b>x</b>");
}

namespace {

class UiText : public ::testing::Test {
protected:
    UiText() {
        auto& canvas = makeCanvas();
        // The box is 400 by 200 around the point (360, 640), and y grows downwards. The positions
        // expected by the alignment and caret tests all follow from these edges.
        box = &makeElement("Label", canvas.gameObject(), {400, 200});  // screen x 160..560, y 540..740
        text = &box->addComponent<Text>();
        text->fontSize = 24;
    }
    // Draws a frame and returns the text's picture bounds on screen.
    Rect drawnBounds() {
        r.drawFrame();
        // The first call with a texture is taken as the text, since the caret is drawn without
        // one. A test with several labels on the canvas gets the one drawn first.
        for (auto& c : r.calls)
            if (c.texture) return c.bounds();
        // Marks the test as failed but lets it go on with an empty rectangle, as a function that
        // returns a value cannot use the fatal form.
        ADD_FAILURE() << "no text drawn";
        return {};
    }
    // Members are built before the constructor's body runs, so the engine exists by the time the
    // canvas is made. It is also declared before the renderer and so outlives it. box and text
    // only point at objects in the scene.
    engine::testing::Harness h;
    GameObject* box = nullptr;
    Text* text = nullptr;
    uitest::RecordingRenderer r;
};

}  // namespace

// Best fit searches the sizes up to the largest a screen shows, however large the content's maximum.
TEST_F(UiText, BestFitWithAHugeMaximumStillFitsTheBox) {
    text->setText("Sheep 12");
    text->bestFit = true;
    text->minSize = 10;
    text->maxSize = std::numeric_limits<int>::max();
    Rect b = drawnBounds();
    // More than 20 pixels of height shows that the search did not simply settle for the minimum
    // size of 10.
    EXPECT_GT(b.height, 20);
    EXPECT_LE(b.width, 400 + 1);
}

TEST_F(UiText, AlignmentPlacesTheTextInsideItsBox) {
    text->setText("Sheep 12");
    enum H { Left, Center, Right };
    enum V { Upper, Middle, Lower };
    struct Case {
        TextAnchor anchor;
        H h;
        V v;
    } cases[] = {{TextAnchor::UpperLeft, Left, Upper},       {TextAnchor::UpperCenter, Center, Upper},
                 {TextAnchor::UpperRight, Right, Upper},     {TextAnchor::MiddleLeft, Left, Middle},
                 {TextAnchor::MiddleCenter, Center, Middle}, {TextAnchor::MiddleRight, Right, Middle},
                 {TextAnchor::LowerLeft, Left, Lower},       {TextAnchor::LowerCenter, Center, Lower},
                 {TextAnchor::LowerRight, Right, Lower}};
    for (auto& c : cases) {
        text->alignment = c.anchor;
        Rect b = drawnBounds();
        int i = int(c.anchor);
        // The text has to be clearly narrower than the 400 pixel box, otherwise left, centre and
        // right would land on nearly the same place and prove nothing.
        EXPECT_GT(b.width, 60) << i;
        EXPECT_LT(b.width, 200) << i;
        EXPECT_GT(b.height, 20) << i;
        // Picks the edge or middle of the drawn text that the anchor should pin to the box. For
        // LowerCenter that is the text's middle, expected at x = 360, and its bottom edge,
        // expected at y = 740.
        float x = c.h == Left ? b.x : c.h == Center ? b.x + b.width / 2 : b.x + b.width;
        float y = c.v == Upper ? b.y : c.v == Middle ? b.y + b.height / 2 : b.y + b.height;
        EXPECT_NEAR(x, c.h == Left ? 160 : c.h == Center ? 360 : 560, 1) << i;
        EXPECT_NEAR(y, c.v == Upper ? 540 : c.v == Middle ? 640 : 740, 1) << i;
    }
}

TEST_F(UiText, LongTextWrapsAtSpacesAndTruncatesBelowTheBox) {
    text->setText("Add more slot to choose more UFOs");
    const TextLayout& lay = text->layout({150, 200});
    ASSERT_TRUE(lay.ok);
    ASSERT_GT(lay.lines.size(), 2u);
    std::string joined;
    for (auto& l : lay.lines) {
        EXPECT_LE(l.width, 150.5f) << l.text;
        EXPECT_NE(l.text.front(), ' ') << "no line starts with a space";
        // A wrap drops the space it breaks at, so one space is put back between lines. The result
        // equals the input only if no word was lost, repeated or split.
        joined += (joined.empty() ? "" : " ") + l.text;
    }
    EXPECT_EQ(joined, "Add more slot to choose more UFOs");

    // Taken out now because lay is a reference and the calls below lay the same text out again for
    // other box sizes.
    size_t all = lay.lines.size();
    EXPECT_LT(text->layout({150, 60}).lines.size(), all);  // only what fits
    EXPECT_GE(text->layout({150, 60}).lines.size(), 1u);
    text->verticalOverflow = VerticalWrap::Overflow;
    EXPECT_EQ(text->layout({150, 60}).lines.size(), all);
    // With both directions free to overflow, the width no longer breaks the text and it comes out
    // as one line. An explicit newline still starts a new one, as the next check shows.
    text->horizontalOverflow = HorizontalWrap::Overflow;
    EXPECT_EQ(text->layout({150, 60}).lines.size(), 1u);
    text->setText("two\nlines");
    EXPECT_EQ(text->layout({150, 60}).lines.size(), 2u);

    // A word wider than the box breaks between characters.
    text->horizontalOverflow = HorizontalWrap::Wrap;
    text->verticalOverflow = VerticalWrap::Overflow;
    // A word with no space to break at, too wide for the 100 pixel box.
    text->setText("ééééééééééééééééééééé end");
    const TextLayout& broken = text->layout({100, 60});
    ASSERT_GE(broken.lines.size(), 3u);
    std::string rejoined;
    for (auto& l : broken.lines) {
        EXPECT_LE(l.width, 100.5f) << l.text;
        // Joined without adding spaces, unlike above, because these breaks fall inside the word
        // and drop nothing.
        rejoined += l.text;
    }
    // The space before "end" survives only because no break falls on it: a wrap there would have
    // dropped it and the texts would differ.
    EXPECT_EQ(rejoined, "ééééééééééééééééééééé end");  // the end of the long word shares a line
}

TEST_F(UiText, RichTextChangesSizeWeightAndColourOfItsRuns) {
    text->setText("Wide");
    // The width is copied as a number, so it stays valid for comparison after the text is changed
    // and laid out again.
    float plain = text->layout({400, 200}).lines[0].width;
    text->setText("<b>Wide</b>");
    EXPECT_GT(text->layout({400, 200}).lines[0].width, plain);
    text->setText("<size=48>Wide</size>");
    EXPECT_GT(text->layout({400, 200}).lines[0].height, 40);
    EXPECT_EQ(text->layout({400, 200}).lines[0].text, "Wide");

    // Tag colours are drawn as written; the rest in the text's colour.
    text->colour = {0, 0, 1, 1};
    text->setText("<color=#ff0000>II</color>II");
    // Called for the drawing it does, so that there is a rendered texture to read below; the
    // bounds are not needed.
    drawnBounds();
    const Texture* t = text->renderedTexture();
    ASSERT_NE(t, nullptr);
    bool red = false, blue = false;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            Color c = t->pixel(x, y);
            // Leaves out the empty background and the soft edges of the letters, so only solid
            // pixels decide which colours were drawn.
            if (c.a < 0.9f) continue;
            red = red || (c.r > 0.9f && c.b < 0.1f);
            blue = blue || (c.b > 0.9f && c.r < 0.1f);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST_F(UiText, ThePictureIsReusedUntilSomethingVisibleChanges) {
    text->setText("Score 100");
    drawnBounds();
    // Keeps the id and not the pointer, since a new texture could be placed at the address of a
    // freed one and look the same.
    uint64_t first = text->renderedTexture()->instanceId();
    text->colour.a = 0.3f;  // a fade only changes the tint
    Rect b = drawnBounds();
    EXPECT_EQ(text->renderedTexture()->instanceId(), first);
    // The new alpha must arrive in the draw call's colour, which shows that the fade took effect
    // although the picture stayed the same.
    EXPECT_NEAR(r.calls[0].color().a, 0.3f, 1e-5f);
    EXPECT_GT(b.width, 0);
    text->setText("Score 101");
    drawnBounds();
    EXPECT_NE(text->renderedTexture()->instanceId(), first);
}

// A label shown enlarged (a panel zooming in from twice its size) is drawn from a picture rasterized at
// the size it shows: at twice the scale its picture is the one a label of twice the font size has, not its
// own picture stretched. Shown at its size or smaller it keeps its own picture.
TEST_F(UiText, AnEnlargedLabelIsRasterizedAtTheSizeItShows) {
    text->setText("Sheep");
    // Twice the font size in a box twice as large, so its picture is the reference for the small
    // label at scale 2.
    auto& big = makeElement("Big", *GameObject::find("UICanvas"), {800, 400}).addComponent<Text>();
    big.fontSize = 48;
    big.setText("Sheep");
    r.drawFrame();
    const Texture* twice = big.renderedTexture();
    ASSERT_NE(twice, nullptr);
    // Measured while the label is still at scale 1; the widths expected in the loop are multiples
    // of this one.
    const int ownWidth = text->renderedTexture()->width();

    struct Case {
        // The picture's scale can differ from the shown one: 1.3 is raised to 1.375, which is
        // 11/8, and 0.5 is held at 1.
        float scale, raster;
    } cases[] = {{2, 2}, {1.5f, 1.5f}, {1.3f, 1.375f}, {1, 1}, {0.5f, 1}};
    for (const Case& c : cases) {
        box->transform().setLocalScale({c.scale, c.scale, 1});
        Rect b = drawnBounds();
        EXPECT_FLOAT_EQ(text->renderedScale(), c.raster) << c.scale;
        const Texture* t = text->renderedTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->width(), ownWidth * c.raster, 2) << c.scale;
        // The size on screen follows the object's scale and not the picture's. At 1.3 a picture
        // 1.375 times as wide is drawn slightly shrunk.
        EXPECT_NEAR(b.width, ownWidth * c.scale, 2) << "drawn at the size it shows, " << c.scale;
        // Only at scale 2 is there a label of matching font size to compare with pixel by pixel.
        if (c.scale != 2) continue;
        ASSERT_EQ(t->width(), twice->width());
        ASSERT_EQ(t->height(), twice->height());
        // The same picture, give or take a row (each size's ascent is rounded to whole pixels).
        int fewest = t->width() * t->height();
        // Tries the reference shifted by a row up, not at all, and a row down, and keeps the
        // smallest count of differing pixels.
        for (int dy = -1; dy <= 1; ++dy) {
            int differ = 0;
            // The first and last rows are skipped so that y + dy stays inside the picture for each
            // of the three shifts.
            for (int y = 1; y + 1 < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x)
                    differ += std::fabs(t->pixel(x, y).a - twice->pixel(x, y + dy).a) > 0.02f;
            fewest = std::min(fewest, differ);
        }
        EXPECT_EQ(fewest, 0) << "the enlarged picture is not the one of twice the font size";
    }
}

TEST_F(UiText, BestFitPicksTheLargestSizeThatFits) {
    text->setText("Not enough coin!");
    text->bestFit = true;
    text->minSize = 8;
    text->maxSize = 60;
    const TextLayout& wide = text->layout({400, 200});
    // Copied before the narrow layout is made, so the two sizes can be compared afterwards.
    int wideSize = wide.fontSize;
    EXPECT_LE(wideSize, 60);
    // Multiplies the line count by the first line's height, which works because one font size
    // applies to the whole text.
    EXPECT_LE(wide.lines.size() * wide.lines[0].height, 200.5f);
    const TextLayout& narrow = text->layout({120, 40});
    EXPECT_LT(narrow.fontSize, wideSize);
    EXPECT_GE(narrow.fontSize, 8);
    for (auto& l : narrow.lines) EXPECT_LE(l.width, 120.5f);
}

TEST_F(UiText, TheCaretFollowsTheLastCharacter) {
    // Left alignment starts the line at x = 0, so the caret's x can be compared directly with the
    // width of the text.
    text->alignment = TextAnchor::MiddleLeft;
    text->setText("");
    auto empty = text->layout({400, 200});
    EXPECT_NEAR(empty.caret.x, 0, 0.5f);
    // Even an empty text must give the caret the height of a line, or it would not be visible in
    // an empty field.
    EXPECT_GT(empty.caretHeight, 20);
    text->setText("abc");
    auto abc = text->layout({400, 200});
    EXPECT_NEAR(abc.caret.x, abc.lines[0].width, 0.5f);
    text->showCaret = true;
    r.drawFrame();
    ASSERT_EQ(r.calls.size(), 2u);  // the text and the caret
    EXPECT_EQ(r.calls[1].texture, nullptr);
    // The layout's caret position is relative to the box, so the box's left edge at 160 is added
    // to get the place on screen.
    EXPECT_NEAR(r.calls[1].bounds().x, 160 + abc.lines[0].width, 1);
}

TEST_F(UiText, AMissingFontIsLoggedOnceAndDrawsNothing) {
    text->font = "NoSuchFontFamily";
    text->setText("hello");
    r.drawFrame();
    EXPECT_TRUE(r.calls.empty());
    // A changed text makes the label try again with the same missing font. The count of 1 below
    // shows that the second attempt does not log the error again.
    text->setText("again");
    r.drawFrame();
    EXPECT_EQ(Log::count("font file missing or unreadable", LogLevel::Error), 1);
    EXPECT_FALSE(text->layout({100, 100}).ok);
}
