#pragma once
// A line of text for the platform screens (ad video, leaderboard), drawn in screen pixels. The picture is
// rasterized with the UI fonts when the text, size or colour changes and kept otherwise, so a label drawn
// every frame costs one texture draw. Main thread only. The fonts belong to the UI layer above this one:
// the composition root hands them over with setFontLookup.
#include <SDL2/SDL_ttf.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Renderer;
class Texture;

class OverlayLabel {
public:
    // The font of a label `size` pixels high, or null when there is none.
    using FontLookup = TTF_Font* (*)(bool bold, int size);
    // Where labels take their fonts from; without one nothing is drawn.
    static void setFontLookup(FontLookup lookup);

    OverlayLabel();
    ~OverlayLabel();
    OverlayLabel(OverlayLabel&&) noexcept;
    OverlayLabel& operator=(OverlayLabel&&) noexcept;

    // Draws `text` centred on `centre` (logical pixels), `size` pixels high, bold or not. Nothing is drawn
    // when the font is missing (the font loader logs it once).
    void draw(Renderer& renderer, const std::string& text, Vec2 centre, int size, Color color,
              bool bold = true);
    // The text of the picture kept (empty before the first draw).
    const std::string& text() const { return text_; }

private:
    void rebuild(const std::string& text, int size, Color color, bool bold);
    std::string text_;
    int size_ = 0;
    bool bold_ = false;
    Color color_{};
    std::unique_ptr<Texture> texture_;
};

}  // namespace engine
