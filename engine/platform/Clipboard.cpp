#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& kept() {
    static std::string s;
    return s;
}
}  // namespace

bool Clipboard::setText(const std::string& text) {
    kept() = text;
    // Without a window there is no desktop clipboard to reach.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::warning(std::string("clipboard: the desktop refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Clipboard::text() { return kept(); }

}  // namespace engine
