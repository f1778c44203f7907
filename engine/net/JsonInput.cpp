/*
 * Wraps JSON reading so that bad input comes back as nullopt and callers need no exception
 * handling. Each helper checks the type of a value before converting it, since nlohmann-json
 * throws when asked for the wrong one.
 */
#include "engine/net/JsonInput.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/object/JsonFile.h"

namespace engine {

std::optional<nlohmann::json> JsonInput::parse(std::string_view text, std::string_view label) {
    std::string why;
    auto doc = parseJson(text, why);
    if (!doc) Log::warning("json: " + std::string(label) + " is not valid JSON (" + why + ")");
    return doc;
}

std::optional<int32_t> JsonInput::wholeNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // Large unsigned values need their own check: 18446744073709551615 read as int64_t would
        // turn into -1 and pass the range test below.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > uint64_t(INT32_MAX)) return std::nullopt;
            return int32_t(u);
        }
        auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
        return int32_t(i);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int32_t out = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops at the first character it can't use: "12.5" yields 12 with p at the
        // dot, so only the end check rejects it.
        if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::optional<std::string> JsonInput::text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace engine
