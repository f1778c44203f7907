#pragma once
// JSON helpers over nlohmann-json for data that comes from outside (web responses, files): parsing never
// throws, and numbers that may arrive as JSON numbers or as texts are read strictly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonInput {
public:
    // The parsed document, or nullopt (logged with `label`) when the text is not JSON.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string_view label);
    // A 32-bit whole number given as a JSON integer or as a text of decimal digits (an optional minus);
    // nullopt for anything else ("twelve", "12.5", 1.5, out of range).
    static std::optional<int32_t> wholeNumber(const nlohmann::json& value);
    // A text member, or nullopt when missing or not a text.
    static std::optional<std::string> text(const nlohmann::json& object, const char* key);
};

}  // namespace engine
