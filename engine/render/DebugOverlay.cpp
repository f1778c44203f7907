/*
 * Draws the overlay in two parts: physics lines fetched anew for each draw, and a text panel whose
 * texture is rebuilt only about every quarter second. draw() drives both: it has the installed
 * line source fill lines_, passes them through the camera, then calls refreshText() once enough
 * frame time has added up. The sources live in per-engine state behind static setters, whereas the
 * font and the text texture belong to the overlay object.
 */
#include "engine/render/DebugOverlay.h"

#include <SDL_ttf.h>
#include <cstring>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Set by the physics subsystem of the engine running now.
struct Sources {
    DebugOverlay::LineSource lines;
    DebugOverlay::CountSource bodies;
};
DebugOverlay::LineSource& lineSource() { return Engine::currentModuleState<Sources>().lines; }
DebugOverlay::CountSource& bodySource() { return Engine::currentModuleState<Sources>().bodies; }
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}  // namespace

// The font must be closed before TTF_Quit(), which runs only to match a TTF_Init() that succeeded.
struct DebugOverlay::Font {
    TTF_Font* font = nullptr;
    bool started = false;
    ~Font() {
        if (font) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }
};

void DebugOverlay::setPhysicsLineSource(LineSource source) { lineSource() = std::move(source); }
void DebugOverlay::setBodyCountSource(CountSource source) { bodySource() = std::move(source); }
int DebugOverlay::bodyCount() { return bodySource() ? bodySource()() : 0; }

// Defaulted here, where Font and Texture are complete types, as the unique_ptr members need for
// deletion.
DebugOverlay::DebugOverlay() = default;
DebugOverlay::~DebugOverlay() = default;

void DebugOverlay::drawWorldLines(Renderer& renderer, const Camera& camera,
                                  const std::vector<DebugLine>& lines) {
    for (auto& l : lines)
        renderer.drawLine(camera.worldToScreen(Vec3(l.a, 0)), camera.worldToScreen(Vec3(l.b, 0)), l.color);
}

void DebugOverlay::refreshText(const Stats& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "frame %.2f ms (%.0f fps)\nobjects %d  bodies %d  drawn %d\nparticles %d  textures %d",
                  s.frameSeconds * 1000.0, s.frameSeconds > 0 ? 1.0 / s.frameSeconds : 0.0, s.objects,
                  s.bodies, s.drawables, s.particles, s.textures);
    text_ = buf;
    // font_ is set even if loading fails, so the attempt and the warning happen once; later calls
    // stop at the check below.
    if (!font_) {
        font_ = std::make_unique<Font>();
        if (TTF_Init() == 0) {
            font_->started = true;
            font_->font = TTF_OpenFont(kFontFile, 22);
        }
        if (!font_->font)
            Log::warning(std::string("render: debug overlay has no font (") + TTF_GetError() + ")");
    }
    if (!font_->font) return;
    SDL_Color white{255, 255, 255, 255};
    // A wrap length of 0 breaks lines only at the newlines in the text.
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font_->font, text_.c_str(), white, 0);
    if (!raw) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return;
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Rows are copied one by one because pitch may exceed width times 4, while the texture's
    // pixels are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px[size_t(y) * size_t(rgba->w) * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    if (!textTexture_) textTexture_ = std::make_unique<Texture>();
    textTexture_->setPixels(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
}

void DebugOverlay::draw(Renderer& renderer, const Camera* camera, const Stats& stats) {
    if (!visible_) return;
    if (camera && lineSource()) {
        lines_.clear();
        lineSource()(lines_);
        drawWorldLines(renderer, *camera, lines_);
    }
    sinceText_ += stats.frameSeconds;
    // sinceText_ starts at 1e9, so the first visible draw builds the text at once.
    if (sinceText_ >= 0.25) {
        sinceText_ = 0;
        refreshText(stats);
    }
    if (textTexture_ && textTexture_->width() > 0) {
        float w = float(textTexture_->width()), h = float(textTexture_->height());
        // The panel reaches 8 pixels past the text at the sides and 6 above and below.
        renderer.fillRect({8, 8, w + 16, h + 12}, {0, 0, 0, 0.55f});
        renderer.drawTexture(*textTexture_, {}, {16, 14, w, h}, 0, {}, Color::white());
    }
}

}  // namespace engine
