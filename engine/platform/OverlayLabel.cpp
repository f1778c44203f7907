/*
 * Turns one string into a white texture and draws it tinted around a centre point. draw compares
 * text, size and weight with what rebuild last stored and rasterizes again only when one differs.
 * The font comes from a lookup shared by all labels, set before the first draw.
 */
#include "engine/platform/OverlayLabel.h"

#include <SDL2/SDL_ttf.h>

#include <cstring>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
OverlayLabel::FontLookup fontLookup = nullptr;
}  // namespace

void OverlayLabel::setFontLookup(FontLookup lookup) { fontLookup = lookup; }

// The special members are defaulted here because the header only forward-declares Texture, and
// unique_ptr needs the complete type to delete it.
OverlayLabel::OverlayLabel() = default;
OverlayLabel::~OverlayLabel() = default;
OverlayLabel::OverlayLabel(OverlayLabel&&) noexcept = default;
OverlayLabel& OverlayLabel::operator=(OverlayLabel&&) noexcept = default;

void OverlayLabel::rebuild(const std::string& text, int size, Color color, bool bold) {
    text_ = text;
    size_ = size;
    color_ = color;
    bold_ = bold;
    if (!texture_) texture_ = std::make_unique<Texture>();
    TTF_Font* font = fontLookup ? fontLookup(bold, size) : nullptr;
    SDL_Surface* raw = (font && !text.empty())
                           ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})
                           : nullptr;
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    // An empty text, a missing font or a failed render leaves a picture of size 0. The request is
    // already stored, so draw skips it without trying again until text, size or weight changes.
    if (!rgba) {
        texture_->setPixels(0, 0, {});
        return;
    }
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Copies row by row because a surface row may be padded: 3 pixels take 12 bytes, but the pitch
    // can be larger.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    texture_->setPixels(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
}

void OverlayLabel::draw(Renderer& renderer, const std::string& text, Vec2 centre, int size, Color color,
                        bool bold) {
    bool same = texture_ && text == text_ && size == size_ && bold == bold_;
    if (!same) rebuild(text, size, color, bold);
    color_ = color;  // the picture is white: the colour is a tint and needs no new picture
    if (!texture_ || texture_->width() <= 0) return;
    float w = float(texture_->width()), h = float(texture_->height());
    renderer.drawTexture(*texture_, {}, {centre.x - w / 2, centre.y - h / 2, w, h}, 0, {}, color_);
}

}  // namespace engine
