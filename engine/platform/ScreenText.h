#pragma once
// Lines of text for the platform screens (leaderboard, achievements), drawn straight with the renderer:
// each line is rasterized once with the UI fonts, in white, and tinted when drawn. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Math.h"

namespace engine {

class Renderer;
class Texture;

class ScreenText {
public:
    enum class Align { Left, Center, Right };
    ScreenText();
    ~ScreenText();
    // Draws one line with its vertical middle at `at.y`; `at.x` is the left edge, centre or right edge as
    // `align` says. Logical pixels; `size` in font pixels. Nothing is drawn when the font is missing.
    void draw(Renderer& renderer, const std::string& text, int size, bool bold, Color color, Vec2 at,
              Align align = Align::Left);
    // The width the line takes, in logical pixels (0 without a font).
    float width(const std::string& text, int size, bool bold);

private:
    const Texture* line(const std::string& text, int size, bool bold);
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Texture>> cache_;
};

}  // namespace engine
