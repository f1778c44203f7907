#pragma once
// Writing content JSON the way designers write it by hand: whatever fits on one line stays on one line
// (`[0, -10, 0]`, a small component, a launcher record), larger values open one key or element per line.
// Every tool that rewrites a content file goes through here, so a file keeps its shape when a tool
// touches it.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Lines end at this column where they can (the C++ code's limit too).
constexpr int kContentLineWidth = 110;

// The document as text, keys in the order given, one space of indent per level, ending with a newline.
std::string writeContentJson(const nlohmann::ordered_json& doc, int width = kContentLineWidth);

// Re-lays out the text of a content file (comments at its top are kept as they stand). Empty, with
// `error`, when the text is not JSON or holds comments below its top, which a rewrite would lose.
std::string reformatContentJson(const std::string& text, std::string& error);

}  // namespace engine
