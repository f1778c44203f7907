/*
 * Opens TrueType files on first request and keeps the handles in one process-wide table, so a
 * repeated lookup is only a map search. Font::get starts the font library on demand, and failures
 * are stored as well as successes. Changing the folder empties the table, which closes every
 * handle given out before.
 */
#include "engine/ui/Font.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct Library {
    std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    std::map<std::tuple<std::string, bool, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    std::set<std::string> reported;
    bool initTried = false, initOk = false;
    // The handles must be closed while the font library is still running, so the map is emptied
    // here before TTF_Quit; the member destructors would run only after this body.
    ~Library() {
        fonts.clear();
        if (initOk) TTF_Quit();
    }
    // A failed start is remembered too, so later calls return false without another attempt or log
    // line.
    bool init() {
        if (!initTried) {
            initTried = true;
            initOk = TTF_Init() == 0;
            if (!initOk) Log::error(std::string("ui: the font library failed to start: ") + TTF_GetError());
        }
        return initOk;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

}  // namespace

TTF_Font* Font::get(const std::string& family, bool bold, int size) {
    Library& lib = library();
    if (size < 1 || !lib.init()) return nullptr;
    auto key = std::make_tuple(family, bold, size);
    if (auto it = lib.fonts.find(key); it != lib.fonts.end()) return it->second.get();
    std::filesystem::path file = lib.dir / (family + (bold ? "-Bold" : "") + ".ttf");
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) {
        if (lib.reported.insert(file.string()).second)
            Log::error("ui: font file missing or unreadable: " + file.string() + " (" + TTF_GetError() +
                       "); texts in it draw nothing");
        lib.fonts.emplace(key, nullptr);  // not tried again
        return nullptr;
    }
    lib.fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f));
    return f;
}

void Font::setFontDir(const std::filesystem::path& dir) {
    Library& lib = library();
    lib.fonts.clear();
    lib.reported.clear();
    lib.dir = dir;
}

std::filesystem::path Font::fontDir() { return library().dir; }

}  // namespace engine::ui
