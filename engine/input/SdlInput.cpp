/*
 * Translates SDL window events into Input's injection calls, which queue them until the next
 * frame's sample. feedSdlEvent switches on the event type and returns false for events it leaves
 * alone, such as other mouse buttons and unmapped keys. Mouse positions go through toLogical,
 * while finger positions are scaled to the logical view here. Keys go through mapKey, except for
 * Backspace during text input, which is queued as text.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL_keyboard.h>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

bool mapKey(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_ESCAPE: out = Key::Back; return true;
        case SDLK_BACKSPACE: out = Key::Back; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_F1: out = Key::F1; return true;
        case SDLK_F11: out = Key::F11; return true;
        case SDLK_m: out = Key::M; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_r: out = Key::R; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        default: return false;
    }
}

}  // namespace

bool feedSdlEvent(const SDL_Event& e, const ToLogical& toLogical) {
    // Without a converter the coordinates pass through unchanged; calling an empty std::function
    // would throw.
    auto logical = [&](float x, float y) { return toLogical ? toLogical(x, y) : Vec2{x, y}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches and marks them SDL_TOUCH_MOUSEID. They
            // are skipped, or one finger would be reported twice, as touch 0 and as its own touch.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            Input::pointerDown(logical(float(e.button.x), float(e.button.y)), 0);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            Input::pointerUp(logical(float(e.button.x), float(e.button.y)), 0);
            return true;
        case SDL_MOUSEMOTION:
            // Only drags count: motion without the left button held has no touch to move.
            if (!(e.motion.state & SDL_BUTTON_LMASK) || e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::pointerMove(logical(float(e.motion.x), float(e.motion.y)), 0);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 over the window's logical view.
            Vec2 p{e.tfinger.x * Renderer::kLogicalWidth, e.tfinger.y * Renderer::kLogicalHeight};
            // Shifted by one to leave 0 to the mouse: SDL finger 0 is touch 1, finger 2003 is
            // touch 4.
            int finger = 1 + int(e.tfinger.fingerId % 1000);
            if (e.type == SDL_FINGERDOWN) Input::pointerDown(p, finger);
            else if (e.type == SDL_FINGERUP) Input::pointerUp(p, finger);
            else Input::pointerMove(p, finger);
            return true;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) {
                // Held Backspace keeps deleting in a text field, as on every desktop.
                if (e.key.keysym.sym == SDLK_BACKSPACE && Input::isTextInputActive()) Input::textInput("\b");
                return true;
            }
            // Tested before mapKey, which would turn Backspace into Key::Back in the middle of an
            // edit.
            if (e.key.keysym.sym == SDLK_BACKSPACE && Input::isTextInputActive()) {
                Input::textInput("\b");
                return true;
            }
            Key k;
            if (!mapKey(e.key.keysym.sym, k)) return false;
            Input::keyPress(k);
            return true;
        }
        case SDL_KEYUP: {
            Key k;
            if (!mapKey(e.key.keysym.sym, k)) return false;
            Input::keyRelease(k);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::textInput(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
