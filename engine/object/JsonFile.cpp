#include "engine/object/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The deepest nesting of [ and { as the parser sees it: outside strings and outside comments (a quote
// inside a comment starts no string; with comments off the parser stops at the comment anyway).
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString && c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            if (text[i + 1] == '/') {
                i = text.find_first_of("\n\r", i + 2);
            } else {
                i = text.find("*/", i + 2);
                if (i != std::string_view::npos) ++i;
            }
            if (i == std::string_view::npos) break;
            continue;
        }
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the library's tag.
std::string plainMessage(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception.")) {
        auto close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error, bool comments) {
    if (nestingDepth(text) > kMaxJsonDepth) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, comments);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse errors: a number too large for a double is the library's out-of-range error.
        error = plainMessage(e);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error,
                                           bool comments) {
    auto text = readWholeFile(file);
    if (!text) {
        error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    std::string why;
    auto doc = parseJson(*text, why, comments);
    if (!doc) error = file.string() + ": not valid JSON (" + why + ")";
    return doc;
}

}  // namespace engine
