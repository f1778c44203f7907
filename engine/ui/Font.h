#pragma once
// Fonts for UI texts: TrueType files opened through SDL2_ttf (no display needed), one handle per
// (family, bold, size), kept for the process. Families are file names without ".ttf" in the font folder
// (default /usr/share/fonts/truetype/dejavu); bold uses "<family>-Bold.ttf".
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <string>

namespace engine::ui {

class Font {
public:
    // The font handle, or null (logged once per file) when the file is missing or unreadable. Valid until
    // the process ends or setFontDir is called. Main thread only.
    static TTF_Font* get(const std::string& family, bool bold, int size);
    // Where font files are looked up (tests point it elsewhere); drops every open handle.
    static void setFontDir(const std::filesystem::path& dir);
    static std::filesystem::path fontDir();
    static constexpr const char* kDefaultFamily = "DejaVuSans";
};

}  // namespace engine::ui
