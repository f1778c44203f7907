#pragma once
// Strings by identifier from the tables in content/strings/<language>.json ({"id": "text", ...}). The
// language is "app.language" in the config: a language name ("de"), or "system" (the default) for the
// system's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), English when the game has no table for it. A
// missing id falls back to the English table, then to the id itself (logged once).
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
    // The system's language name ("de" for de_DE.UTF-8), or "" when it names none (C, POSIX, unset).
    static std::string systemLanguage();
};

}  // namespace engine
