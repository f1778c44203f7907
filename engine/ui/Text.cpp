/*
 * Turns a label's string into positioned lines and one cached picture, then draws that picture as
 * a quad. A draw picks the raster scale first, then asks for the layout, which is rebuilt only
 * when the text, the settings in the key or that scale changed. A rebuild parses the text into
 * styled runs, cuts them into tokens, breaks these into lines, aligns the lines in the box and
 * blends each visible piece into an RGBA buffer that becomes the texture. Lines are measured at
 * the label's own size and only the picture is enlarged, so zooming cannot move a line break.
 */
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine::ui {
namespace {

// The largest font size laid out, in pixels.
constexpr int kMaxFontSize = 4096;
// The most a label's picture is enlarged to follow a zoom; past it the picture is stretched.
constexpr float kMaxRasterScale = 4;

// Lets a unique_ptr own an SDL surface, so the early `continue`s in the drawing loop still free
// it.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A word, a run of spaces or a line break, with its style.
struct Token {
    std::string text;
    TextStyle style;
    // At most one of the two is set; a newline token carries no text.
    bool space = false, newline = false;
    // Filled in by breakLines, since it depends on the font.
    float width = 0;
};

// A piece keeps its place relative to its line, so alignment can later shift the whole line
// without touching the pieces.
struct Placed {
    std::string text;
    TextStyle style;
    float x = 0;  // from the line's left edge
};

// Height and ascent are the largest among the line's pieces, which lets pieces of different sizes
// share one baseline.
struct Line {
    std::vector<Placed> pieces;
    float width = 0, height = 0, ascent = 0;
    std::string plain;
};

// Splits at spaces and line breaks only: "a  b\n" gives "a", two spaces as one token, "b" and a
// newline. A token never spans two runs, so each has exactly one style.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (auto& run : runs) {
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            Token t;
            t.style = run.style;
            if (s[i] == '\n') {
                t.newline = true;
                ++i;
            } else if (s[i] == ' ') {
                size_t j = s.find_first_not_of(' ', i);
                if (j == std::string::npos) j = s.size();
                t.text = s.substr(i, j - i);
                t.space = true;
                i = j;
            } else {
                size_t j = s.find_first_of(" \n", i);
                if (j == std::string::npos) j = s.size();
                t.text = s.substr(i, j - i);
                i = j;
            }
            out.push_back(std::move(t));
        }
    }
    return out;
}

TTF_Font* fontFor(const std::string& family, const TextStyle& s) { return Font::get(family, s.bold, s.size); }

// A null font, empty text or a failed measurement counts as zero width.
float measure(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

// Breaks the tokens into lines; false when a font is missing.
bool breakLines(std::vector<Token>& tokens, const std::string& family, const TextStyle& base, float boxWidth,
                bool wrap, float lineSpacing, std::vector<Line>& lines) {
    // The caller reuses this vector for each size it tries. There is at least one line from here
    // on, even for empty text, so the caret has a place.
    lines.clear();
    lines.emplace_back();
    auto finishMetrics = [&](Line& l, TTF_Font* f) {
        l.ascent = std::max(l.ascent, float(TTF_FontAscent(f)));
        l.height = std::max(l.height, float(TTF_FontLineSkip(f)) * lineSpacing);
    };
    // Needed even if no token uses it, because lines without metrics of their own fall back to it.
    TTF_Font* baseFont = fontFor(family, base);
    if (!baseFont) return false;
    for (auto& t : tokens) {
        Line* line = &lines.back();
        if (t.newline) {
            // An empty line has no piece to give it a height, so it takes that of the break's own
            // style.
            if (line->pieces.empty())
                finishMetrics(*line, fontFor(family, t.style) ? fontFor(family, t.style) : baseFont);
            lines.emplace_back();
            continue;
        }
        TTF_Font* f = fontFor(family, t.style);
        if (!f) return false;
        t.width = measure(f, t.text);
        // The half pixel, here and in the other comparisons with the box, keeps rounding from
        // breaking text that just fits.
        if (wrap && !t.space && t.width > boxWidth + 0.5f) {
            // A word wider than the box is broken between characters, as much per line as fits.
            size_t i = 0;
            while (i < t.text.size()) {
                if (!line->pieces.empty()) {
                    lines.emplace_back();
                    line = &lines.back();
                }
                size_t end = i;
                std::string part;
                while (end < t.text.size()) {
                    // Takes in the UTF-8 continuation bytes (10xxxxxx), so a character is never
                    // cut in half.
                    size_t len = 1;
                    while (end + len < t.text.size() &&
                           (static_cast<unsigned char>(t.text[end + len]) & 0xC0) == 0x80)
                        ++len;
                    std::string next = part + t.text.substr(end, len);
                    // The first character is accepted even when wider than the box; otherwise the
                    // loop would never advance.
                    if (!part.empty() && measure(f, next) > boxWidth + 0.5f) break;
                    part = std::move(next);
                    end += len;
                }
                line->pieces.push_back({part, t.style, line->width});
                line->width += measure(f, part);
                finishMetrics(*line, f);
                i = end;
            }
            // The last part's line stays open, so following text continues behind it.
            continue;
        }
        if (t.space && line->pieces.empty() && lines.size() > 1 && wrap)
            continue;  // no spaces at a wrapped start
        // In a box 100 wide, a word of 30 after 80 pixels of text gives 110 and moves to a new
        // line.
        if (wrap && !t.space && !line->pieces.empty() && line->width + t.width > boxWidth + 0.5f) {
            // Trailing spaces do not count towards a wrapped line.
            while (!line->pieces.empty() &&
                   line->pieces.back().text.find_first_not_of(' ') == std::string::npos) {
                // The dropped piece's start becomes the line's end, which keeps right and centre
                // alignment exact.
                line->width = line->pieces.back().x;
                line->pieces.pop_back();
            }
            lines.emplace_back();
            line = &lines.back();
        }
        line->pieces.push_back({t.text, t.style, line->width});
        line->width += t.width;
        finishMetrics(*line, f);
    }
    for (auto& l : lines) {
        if (l.height == 0) finishMetrics(l, baseFont);
        for (auto& p : l.pieces) l.plain += p.text;
    }
    return true;
}

// Source-over blending with straight (not premultiplied) alpha; pixels outside the target are
// clipped. A fully opaque source pixel at `alpha` 0.5 over an empty one keeps its colour and
// stores alpha 128. Expects four bytes per pixel in R, G, B, A order.
void blend(std::vector<uint8_t>& dst, int dw, int dh, const SDL_Surface* src, int ox, int oy, float alpha) {
    const auto* px = static_cast<const uint8_t*>(src->pixels);
    for (int y = 0; y < src->h; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= dh) continue;
        for (int x = 0; x < src->w; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= dw) continue;
            const uint8_t* s = px + y * src->pitch + x * 4;
            float sa = s[3] / 255.0f * alpha;
            // Also guarantees that `oa`, the divisor below, is above zero.
            if (sa <= 0) continue;
            uint8_t* d = &dst[(size_t(ty) * size_t(dw) + size_t(tx)) * 4];
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
            d[3] = uint8_t(std::lround(oa * 255.0f));
        }
    }
}

bool horizontalLeft(TextAnchor a) {
    return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft;
}
bool horizontalRight(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}
// This and the next test rely on the order of TextAnchor: the upper row comes first, the lower row
// last.
bool verticalUpper(TextAnchor a) { return a <= TextAnchor::UpperRight; }
bool verticalLower(TextAnchor a) { return a >= TextAnchor::LowerLeft; }

}  // namespace

std::string Text::plainText() const { return richText ? stripRichText(text_) : text_; }

// The box is rounded to whole pixels, so 100.2 and 100.4 share one layout. The colour's alpha is
// left out of the key because it is applied when drawing. The raster scale is not in the key
// either: whoever changes it must clear `built_`.
const TextLayout& Text::layout(Vec2 boxSize) {
    Key k{font,
          fontSize,
          minSize,
          maxSize,
          fontStyle,
          alignment,
          richText,
          bestFit,
          horizontalOverflow,
          verticalOverflow,
          lineSpacing,
          colour.r,
          colour.g,
          colour.b,
          std::round(boxSize.x),
          std::round(boxSize.y)};
    if (!built_ || text_ != builtText_ || !(k == key_)) {
        key_ = k;
        builtText_ = text_;
        built_ = true;
        rebuild({k.w, k.h2});
    }
    return layout_;
}

void Text::rebuild(Vec2 box) {
    layout_ = TextLayout{};
    texture_.reset();
    textureOffset_ = {};
    TextStyle base;
    base.bold = fontStyle == FontStyle::Bold;
    // Alpha stays 1 here; only an alpha set by a colour tag ends up in the picture.
    base.color = {colour.r, colour.g, colour.b, 1};
    bool wrap = horizontalOverflow == HorizontalWrap::Wrap;

    std::vector<Line> lines;
    // Parses again for each size, because the base size is part of the styles the runs carry.
    auto layoutAt = [&](int size) {
        base.size = size;
        auto tokens = tokenize(parseRichText(text_, base, richText));
        return breakLines(tokens, font, base, box.x, wrap, lineSpacing, lines);
    };
    auto fits = [&](int size) {
        if (!layoutAt(size)) return false;
        float h = 0, w = 0;
        for (auto& l : lines) h += l.height, w = std::max(w, l.width);
        return h <= box.y + 0.5f && w <= box.x + 0.5f;
    };
    int size = std::clamp(fontSize, 1, kMaxFontSize);
    if (bestFit) {
        // The largest size that fits; the smallest allowed when none does.
        // Sizes past kMaxFontSize are not searched: no screen shows them, and the sum below stays small.
        int lo = std::clamp(std::min(minSize, maxSize), 1, kMaxFontSize);
        // Taking the smaller bound for `lo` keeps the range valid when the two settings are
        // swapped. With 10 to 40 the search tries 25, then 33 if that fits or 17 if not.
        int hi = std::clamp(maxSize, lo, kMaxFontSize), best = lo;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (fits(mid)) best = mid, lo = mid + 1;
            else hi = mid - 1;
        }
        size = best;
    }
    // Needed after the search too, since `lines` then holds the last size tried, not necessarily
    // the best one.
    if (!layoutAt(size)) return;  // font missing: logged by Font, nothing is drawn
    layout_.ok = true;
    layout_.fontSize = size;

    if (verticalOverflow == VerticalWrap::Truncate) {
        float h = 0;
        size_t keep = 0;
        for (; keep < lines.size(); ++keep) {
            // The first line is kept even if it is too tall. In a box 50 high with lines of 20,
            // two stay, as a third would reach 60.
            if (keep > 0 && h + lines[keep].height > box.y + 0.5f) break;
            h += lines[keep].height;
        }
        lines.resize(keep);
    }
    float total = 0;
    for (auto& l : lines) total += l.height;
    // Negative when centred or bottom-aligned lines are taller than the box: they then start above
    // its top edge.
    float y = verticalUpper(alignment) ? 0 : verticalLower(alignment) ? box.y - total : (box.y - total) / 2;
    y = std::round(y);
    float minX = 0, maxX = 0;
    bool first = true;
    for (auto& l : lines) {
        float x = horizontalLeft(alignment)    ? 0
                  : horizontalRight(alignment) ? box.x - l.width
                                               : (box.x - l.width) / 2;
        x = std::round(x);
        layout_.lines.push_back({l.plain, x, y, l.width, l.height});
        // The picture spans only the lines' extent, not the box, so its left edge must be
        // remembered.
        if (first || x < minX) minX = x;
        if (first || x + l.width > maxX) maxX = x + l.width;
        first = false;
        y += l.height;
    }
    if (!layout_.lines.empty()) {
        auto& last = layout_.lines.back();
        layout_.caret = {last.x + last.width, last.y};
        layout_.caretHeight = last.height;
    }

    // The picture is drawn rasterScale_ times the box's size: each piece in a font that much larger, at
    // its place in the lines laid out above.
    const float q = rasterScale_;
    int tw = int(std::ceil((maxX - minX) * q)), th = int(std::ceil(total * q));
    // Empty text stops here: no picture, but the layout and caret are valid.
    if (tw <= 0 || th <= 0) return;
    std::vector<uint8_t> pixels(size_t(tw) * size_t(th) * 4, 0);
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& lay = layout_.lines[i];
        for (auto& p : lines[i].pieces) {
            // Spaces draw nothing; their width is already in the positions of later pieces.
            if (p.text.find_first_not_of(' ') == std::string::npos) continue;
            TextStyle shown = p.style;
            shown.size = std::max(1, int(std::lround(float(p.style.size) * q)));
            TTF_Font* f = fontFor(font, shown);
            if (!f) continue;
            // Opaque on purpose: the piece's alpha is applied once, in blend.
            SDL_Color c{uint8_t(std::lround(clamp01(p.style.color.r) * 255)),
                        uint8_t(std::lround(clamp01(p.style.color.g) * 255)),
                        uint8_t(std::lround(clamp01(p.style.color.b) * 255)), 255};
            SurfacePtr raw(TTF_RenderUTF8_Blended(f, p.text.c_str(), c));
            if (!raw) continue;
            // Gives blend the byte order it reads, whatever the platform's endianness.
            SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
            if (!rgba) continue;
            int ox = int(std::lround((lay.x + p.x - minX) * q));
            int oy = int(std::lround((lay.y - layout_.lines.front().y + lines[i].ascent) * q -
                                     float(TTF_FontAscent(f))));
            blend(pixels, tw, th, rgba.get(), ox, oy, clamp01(p.style.color.a));
            any = true;
        }
    }
    if (!any) return;
    texture_ = std::make_unique<Texture>(tw, th, std::move(pixels));
    textureOffset_ = {minX, layout_.lines.front().y};
}

void Text::drawGraphic(Renderer& renderer, const UiNode& node) {
    // Shown at most at its own size the label keeps one picture; shown larger, one per eighth of scale,
    // rasterized at about the size it covers (a zoom-in redraws it a few times, not every frame).
    const Affine2& m = node.toScreen;
    // The lengths of the mapped x and y axes, so rotation and mirroring do not matter; the larger
    // one decides.
    const float shownScale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    // A scale of 1.3 becomes 1.375, 5 is capped at 4, and anything up to 1.02 counts as 1.
    const float q =
        shownScale > 1.02f ? std::min(std::ceil(shownScale * 8.0f) / 8.0f, kMaxRasterScale) : 1.0f;
    // Must happen before the layout call below, which rasterizes at this scale.
    if (q != rasterScale_) {
        rasterScale_ = q;
        built_ = false;
    }
    const TextLayout& lay = layout({node.rect.width, node.rect.height});
    if (!lay.ok) return;
    Color tint = stateTint;
    // Only alpha is multiplied in, as the picture already contains the colour.
    tint.a *= colour.a;
    float top = node.rect.y + node.rect.height;
    if (texture_) {
        // Back to box pixels, so the quad covers the same area at any raster scale.
        const float w = float(texture_->width()) / rasterScale_, h = float(texture_->height()) / rasterScale_;
        // Layout y runs down from the box's top while the node's y runs up, hence the subtraction.
        // With the top at 20, an offset of 5 and a height of 10, the quad's bottom is at 5.
        Rect local{node.rect.x + textureOffset_.x, top - textureOffset_.y - h, w, h};
        drawQuad(renderer, node, local, texture_.get(), {0, 0, 1, 1}, tint);
    }
    if (showCaret) {
        float h = lay.caretHeight > 0 ? lay.caretHeight : float(fontSize);
        Rect caret{node.rect.x + lay.caret.x, top - lay.caret.y - h, 2, h};
        // No texture carries the colour here, so the caret takes the full draw colour instead of
        // the tint.
        drawQuad(renderer, node, caret, nullptr, {0, 0, 1, 1}, drawColor());
    }
}

// Text is bound straight to its private member; the layout still notices a change, because it
// compares the string itself.
void Text::describe(TypeInfo<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text_)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize);
}

}  // namespace engine::ui
