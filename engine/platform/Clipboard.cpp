#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPage.h"
#endif

namespace engine {
namespace {
// The text last put on the clipboard, per engine (headless runs have no desktop clipboard to read back).
struct ClipboardState {
    std::string text;
};
std::string& kept() { return Engine::currentModuleState<ClipboardState>().text; }
}  // namespace

bool Clipboard::setText(const std::string& text) {
    kept() = text;
#ifdef __EMSCRIPTEN__
    // The page's clipboard: SDL reaches none in the browser.
    if (!browser::setClipboardText(text)) {
        Log::warning("clipboard: this browser offers the page no clipboard");
        return false;
    }
    return true;
#endif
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
