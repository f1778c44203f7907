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

// One text a platform screen shows, by its id in the string tables, with the size it is drawn at and the
// widest it may be there (logical pixels); `sample` is the longest value its "{0}" stands for. The screens
// list theirs so that a test can lay every one out in every language.
struct ScreenLine {
    const char* id;
    int size;
    bool bold;
    float maxWidth;
    const char* sample = "";
    // The text in the current language, "{0}" replaced by `arg`.
    std::string text(const std::string& arg = "") const;
};

class ScreenText {
public:
    enum class Align { Left, Center, Right };
    ScreenText();
    ~ScreenText();
    // Draws one line with its vertical middle at `at.y`; `at.x` is the left edge, centre or right edge as
    // `align` says. Logical pixels; `size` in font pixels. Nothing is drawn when the font is missing.
    void draw(Renderer& renderer, const std::string& text, int size, bool bold, Color color, Vec2 at,
              Align align = Align::Left);
    // Draws `line`'s text in the current language ("{0}" replaced by `arg`) at its size.
    void draw(Renderer& renderer, const ScreenLine& line, Color color, Vec2 at, Align align = Align::Left,
              const std::string& arg = "") {
        draw(renderer, line.text(arg), line.size, line.bold, color, at, align);
    }
    // The width the line takes, in logical pixels (0 without a font).
    float width(const std::string& text, int size, bool bold);

private:
    const Texture* line(const std::string& text, int size, bool bold);
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Texture>> cache_;
};

}  // namespace engine
