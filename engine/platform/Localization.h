#pragma once
// Strings by identifier from the tables in content/strings/<language>.json ({"id": "text", ...}). The
// language is "app.language" in the config ("en" by default); a missing id falls back to the English
// table, then to the id itself (logged once).
#include <string>

namespace engine {

class Localization {
public:
    // The text for `id` in the current language.
    static std::string get(const std::string& id);
    static bool has(const std::string& id);
    static const std::string& language();
    // Switches the language (loads its table); unknown languages fall back to English.
    static void setLanguage(const std::string& language);
};

}  // namespace engine
