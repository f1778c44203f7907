/*
 * Turns marked-up text into styled runs in one left-to-right pass. parseRichText looks for
 * candidate tags and asks Parser::tag twice: first as a dry run, then, once the pending text is
 * stored, to take effect. Open tags live as a depth and two stacks, from which the style of the
 * next run is computed. stripRichText reuses the same pass, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine::ui {
namespace {

bool parseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // Rich text always writes the '#'.
    return v.starts_with('#') && Color::fromHexDigits(v.substr(1), out);
}

// The whole value must be a number from 1 to 512: "12px" fails because parsing stops before the
// end. `out` is untouched on failure.
bool parseSize(std::string_view v, int& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 512) return false;
    out = n;
    return true;
}

struct Parser {
    TextStyle base;
    // Bold needs only a count, while colour and size keep stacks so that closing a tag restores
    // the enclosing value. The three are independent, so tags of different kinds may close in any
    // order.
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<TextRun> runs;

    TextStyle current() const {
        TextStyle s = base;
        s.bold = base.bold || boldDepth > 0;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        return s;
    }
    void append(std::string_view text) {
        if (text.empty()) return;
        TextStyle s = current();
        // Neighbours of equal style merge: "a<b></b>b" gives the single run "ab".
        if (!runs.empty() && runs.back().style == s) runs.back().text += text;
        else runs.push_back({std::string(text), s});
    }
    // Whether `t` is a tag that applies here; with `apply` it also takes effect.
    bool tag(std::string_view t, bool apply) {
        if (t == "b") return apply ? (++boldDepth, true) : true;
        // The depth test comes first, so a stray closing tag is refused and the count cannot go
        // below zero.
        if (t == "/b") return boldDepth > 0 && (!apply || (--boldDepth, true));
        if (t == "/color") return !colors.empty() && (!apply || (colors.pop_back(), true));
        if (t == "/size") return !sizes.empty() && (!apply || (sizes.pop_back(), true));
        if (t.starts_with("color=")) {
            Color c;
            if (!parseColor(t.substr(6), c)) return false;
            if (apply) colors.push_back(c);
            return true;
        }
        if (t.starts_with("size=")) {
            int n;
            if (!parseSize(t.substr(5), n)) return false;
            if (apply) sizes.push_back(n);
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base, bool rich) {
    Parser p;
    p.base = base;
    if (!rich) {
        p.append(text);
        return p.runs;
    }
    size_t i = 0, plainFrom = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<' is text
            continue;
        }
        // For "hi <b>x</b>", i is 3 and close is 5: "hi " is stored plain and plainFrom becomes 6,
        // so "x" is stored bold when the closing tag is met.
        std::string_view inner = text.substr(i + 1, close - i - 1);
        if (p.tag(inner, false)) {
            // The text before the tag keeps the style it was written in.
            p.append(text.substr(plainFrom, i - plainFrom));
            p.tag(inner, true);
            plainFrom = close + 1;
        }  // otherwise it stays part of the plain text
        i = close + 1;
    }
    p.append(text.substr(plainFrom));
    return p.runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (auto& r : parseRichText(text, TextStyle{}, true)) out += r.text;
    return out;
}

}  // namespace engine::ui
