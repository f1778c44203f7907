#pragma once
// Player-facing texts from the string tables (content/strings/<language>.json). Ids are dotted by where the
// text shows ("menu.play", "shop.title", "toast.not_enough_coin"); "{0}" in a text stands for an argument.
#include <string>

#include "engine/platform/Localization.h"

namespace game {

inline std::string tr(const std::string& id) { return engine::Localization::get(id); }

// The text for `id` with its "{0}" replaced by `arg` (appended when the text has no "{0}").
inline std::string tr(const std::string& id, const std::string& arg) {
    std::string text = engine::Localization::get(id);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    else text += arg;
    return text;
}

// A text that content names: the table's text when `text` is an id of the tables, else `text` as it is.
inline std::string trIfId(const std::string& text) {
    return engine::Localization::has(text) ? engine::Localization::get(text) : text;
}

}  // namespace game
