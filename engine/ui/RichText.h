#pragma once
// The rich-text subset of UI texts: <b>…</b>, <color=#rrggbb>…</color> (or #rrggbbaa), <size=n>…</size>.
// Unknown or broken tags, and closing tags without an opening one, are shown as plain text. A tag left
// open runs to the end of the text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextStyle {
    bool bold = false;
    Color color{1, 1, 1, 1};
    int size = 14;
    bool operator==(const TextStyle&) const = default;
};

// A piece of text drawn with one style.
struct TextRun {
    std::string text;
    TextStyle style;
};

// The runs of `text` starting from `base`; with `rich` false the whole text is one run.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base, bool rich = true);
// The text a reader sees: the recognised tags removed, everything else kept.
std::string stripRichText(std::string_view text);

}  // namespace engine::ui
