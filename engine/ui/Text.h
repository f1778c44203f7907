#pragma once
// Text: a UI label drawn with a TrueType font (DejaVu by default). Alignment places the lines inside the
// element's rectangle; long lines wrap at spaces; best fit picks the largest size between minSize and
// maxSize that fits. With richText on, <b>, <color=#rrggbb> and <size=n> style parts of the text. The
// rasterized picture is kept until the text, size, style, colour, alignment or box change; alpha changes
// (fades) reuse it. A label shown larger than its canvas size (a panel zooming in) is rasterized at the
// size it shows, in steps of an eighth, with the lines where they are at its own size: it stays sharp
// and does not reflow while it zooms.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

// Where each line landed, in box pixels (origin at the box's top-left corner, y down).
struct TextLineLayout {
    std::string text;  // the line's plain text
    float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayout {
    std::vector<TextLineLayout> lines;
    int fontSize = 0;  // the size used (best fit may pick another than fontSize)
    Vec2 caret;        // after the last character, box pixels
    float caretHeight = 0;
    bool ok = false;  // false when the font is missing
};

class Text final : public Graphic, public TextHolder {
public:
    Text() { colour = Color{0.196f, 0.196f, 0.196f, 1}; }
    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;

    const std::string& text() const override { return text_; }
    void setText(std::string text) override { text_ = std::move(text); }
    // The text without its rich-text tags (the tags are kept when richText is off).
    std::string plainText() const;

    // Lays the text out in a box of `boxSize` canvas pixels (no drawing). Valid until the next call.
    const TextLayout& layout(Vec2 boxSize);
    // The picture drawn for the last layout (null when there is nothing to draw).
    const Texture* renderedTexture() const { return texture_.get(); }
    // Texture offset from the box's top-left corner, box pixels.
    Vec2 renderedOffset() const { return textureOffset_; }
    // Texture pixels per box pixel of the picture drawn (1 unless the label shows enlarged).
    float renderedScale() const { return rasterScale_; }
    // A text cursor after the last character (input fields).
    bool showCaret = false;

    void drawGraphic(Renderer& renderer, const UiNode& node) override;
    static void describe(TypeInfo<Text>& t);

private:
    struct Key {
        std::string font;
        int fontSize, minSize, maxSize;
        FontStyle style;
        TextAnchor alignment;
        bool rich, bestFit;
        HorizontalWrap h;
        VerticalWrap v;
        float lineSpacing, r, g, b, w, h2;
        bool operator==(const Key&) const = default;
    };
    void rebuild(Vec2 boxSize);

    std::string text_;
    Key key_{};
    std::string builtText_;  // the text the picture shows (compared apart: no copy per frame)
    bool built_ = false;
    TextLayout layout_;
    std::unique_ptr<Texture> texture_;
    Vec2 textureOffset_;
    float rasterScale_ = 1;  // texture pixels per box pixel, set by the last draw
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::TextAnchor, const char*> names[] = {
        {ui::TextAnchor::UpperLeft, "UpperLeft"},       {ui::TextAnchor::UpperCenter, "UpperCenter"},
        {ui::TextAnchor::UpperRight, "UpperRight"},     {ui::TextAnchor::MiddleLeft, "MiddleLeft"},
        {ui::TextAnchor::MiddleCenter, "MiddleCenter"}, {ui::TextAnchor::MiddleRight, "MiddleRight"},
        {ui::TextAnchor::LowerLeft, "LowerLeft"},       {ui::TextAnchor::LowerCenter, "LowerCenter"},
        {ui::TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<ui::FontStyle> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::FontStyle, const char*> names[] = {{ui::FontStyle::Normal, "Normal"},
                                                                      {ui::FontStyle::Bold, "Bold"}};
};
template <>
struct EnumNames<ui::HorizontalWrap> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::HorizontalWrap, const char*> names[] = {
        {ui::HorizontalWrap::Wrap, "Wrap"}, {ui::HorizontalWrap::Overflow, "Overflow"}};
};
template <>
struct EnumNames<ui::VerticalWrap> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::VerticalWrap, const char*> names[] = {
        {ui::VerticalWrap::Truncate, "Truncate"}, {ui::VerticalWrap::Overflow, "Overflow"}};
};
}  // namespace engine
