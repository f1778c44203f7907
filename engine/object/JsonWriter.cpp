#include "engine/object/JsonWriter.h"

#include "engine/object/JsonFile.h"

namespace engine {
namespace {

using OJson = nlohmann::ordered_json;

// One-line form: ", " between elements, ": " after keys, so it reads like the hand-written files.
std::string inlineText(const OJson& j) {
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + inlineText(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            s += (first ? "" : ", ") + OJson(it.key()).dump() + ": " + inlineText(it.value());
            first = false;
        }
        return s + "}";
    }
    return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

// `used` is what stands before the value on its line (indent, key); `tail` what follows it (a comma).
void write(const OJson& j, int indent, int used, int tail, int width, std::string& out) {
    std::string one = inlineText(j);
    if (!j.is_structured() || j.empty() || used + int(one.size()) + tail <= width) {
        out += one;
        return;
    }
    std::string pad(size_t(indent + 1), ' ');
    out += j.is_array() ? "[\n" : "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad;
        int lead = indent + 1;
        if (j.is_object()) {
            std::string key = OJson(it.key()).dump() + ": ";
            out += key;
            lead += int(key.size());
        }
        bool last = i + 1 == j.size();
        write(it.value(), indent + 1, lead, last ? 0 : 1, width, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(size_t(indent), ' ') + (j.is_array() ? "]" : "}");
}

// Where the top comment block ends: lines that are blank or start with // before the document.
size_t topCommentsEnd(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        size_t start = text.find_first_not_of(" \t\r", at);
        bool blank = start == std::string::npos || start >= end || text[start] == '\n';
        if (!blank && text.compare(start, 2, "//") != 0) return at;
        at = end;
    }
    return at;
}

}  // namespace

std::string writeContentJson(const OJson& doc, int width) {
    std::string out;
    write(doc, 0, 0, 0, width, out);
    return out + "\n";
}

std::string reformatContentJson(const std::string& text, std::string& error) {
    size_t body = topCommentsEnd(text);
    std::string rest = text.substr(body);
    std::string why;
    if (!parseJson(rest, why, false)) {
        // Valid with comments allowed means the only fault is a comment inside the document.
        if (parseJson(rest, why, true))
            error = "holds comments inside the document; a rewrite would lose them";
        else error = "not valid JSON (" + why + ")";
        return {};
    }
    try {
        return text.substr(0, body) + writeContentJson(OJson::parse(rest));
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
}

}  // namespace engine
