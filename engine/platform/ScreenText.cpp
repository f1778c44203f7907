/*
 * Turns short texts into white textures and draws them tinted and aligned. draw() and width() both
 * go through line(), which looks in cache_ under text, size and weight before it rasterizes, so
 * measuring a line and then drawing it normally costs one rasterization. ScreenLine::text()
 * supplies the localized wording beforehand.
 */
#include "engine/platform/ScreenText.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {
// A screen shows a few dozen lines; a cache past this was filled by changing texts and starts again.
constexpr size_t kMaxCachedLines = 128;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::string ScreenLine::text(const std::string& arg) const {
    std::string t = Localization::get(id);
    if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, arg);
    return t;
}

ScreenText::ScreenText() = default;
ScreenText::~ScreenText() = default;

const Texture* ScreenText::line(const std::string& text, int size, bool bold) {
    if (text.empty()) return nullptr;
    auto key = std::make_tuple(text, size, bold);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    // Frees every cached texture at once, so a pointer from line() is good only until the next
    // call to it.
    if (cache_.size() >= kMaxCachedLines) cache_.clear();
    // The slot exists before rasterizing is tried. A failure below leaves it null, and later calls
    // return that null without another try until the cache is cleared.
    std::unique_ptr<Texture>& slot = cache_[key];
    TTF_Font* font = ui::Font::get(ui::Font::kDefaultFamily, bold, size);
    if (!font) return nullptr;
    SurfacePtr raw(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!raw) return nullptr;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return nullptr;
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Rows are copied one by one because a surface's pitch may exceed width * 4, while the vector
    // is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    slot = std::make_unique<Texture>(rgba->w, rgba->h, std::move(px));
    return slot.get();
}

float ScreenText::width(const std::string& text, int size, bool bold) {
    const Texture* t = line(text, size, bold);
    return t ? float(t->width()) : 0.0f;
}

void ScreenText::draw(Renderer& r, const std::string& text, int size, bool bold, Color color, Vec2 at,
                      Align align) {
    const Texture* t = line(text, size, bold);
    if (!t) return;
    float w = float(t->width()), h = float(t->height());
    float x = align == Align::Left ? at.x : align == Align::Center ? at.x - w / 2 : at.x - w;
    r.drawTexture(*t, {}, {x, at.y - h / 2, w, h}, 0, {}, color);
}

}  // namespace engine
