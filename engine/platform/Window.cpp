/*
 * Opens a resizable SDL window and translates SDL's events into calls on Input and App. open()
 * starts the video subsystem and sizes the window, pumpEvents() then drains the event queue each
 * time it is called, and the destructor undoes what open() managed to do. Pointer positions pass
 * through windowToLogical(), so the game sees logical coordinates whatever the window's size.
 * pointerDown_ and fingers_ remember what is held between pumps, and losing focus clears both.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Several SDL keys may share one Key, as Escape, Backspace and Android's back button do. For an
// unmapped key `out` is left untouched, so callers must check the result before they read it.
bool mapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: out = Key::Back; return true;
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

namespace {
// A variable that is set but empty counts as not set.
bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Starts SDL's video (the caller quits it); false with `error` when no display is there.
bool startVideo(std::string& error) {
    // Without these SDL would fall back to its offscreen driver: a "window" nobody can see.
    bool driverForced = isSet("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
    // The page's canvas is the display.
    driverForced = true;
#endif
    if (!driverForced && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can settle on one of these drivers even when a display variable is set, for example when
    // the display can't be reached. Video is already started at this point, so it has to be quit
    // here: on false the caller doesn't record it as started.
    if (!driverForced && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("no display (only SDL's \"") + driver + "\" video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    if (!startVideo(error)) return nullptr;
    // Set only after startVideo() succeeds, so the destructor quits video once for one start. This
    // also covers the return below when the window can't be created.
    w->videoStarted_ = true;
    // The largest 9:16 window that fits 85% of the display height, at most the logical size.
    int height = 960;
    SDL_Rect usable;
    // If the bounds can't be read, the height stays 960. A usable height of 400 gives 340, which
    // the clamp raises to 400.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        height = std::clamp(int(usable.h * 0.85), 400, Renderer::kLogicalHeight);
    int width = height * Renderer::kLogicalWidth / Renderer::kLogicalHeight;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    return w;
}

Window::~Window() {
    // The window goes first, while the video subsystem it belongs to is still running.
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of plain SDL_WINDOW_FULLSCREEN, so either
    // mode counts as fullscreen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Vec2 Window::windowToLogical(Vec2 p) const {
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    // The smaller ratio lets the whole logical area fit, centred, with bars on the longer side. In
    // a window twice the logical width and three times the logical height H, the scale is 2 and
    // each bar is H/2 high: window y = H/2 maps to 0, and y = 0 maps to -H/4. Points on the bars
    // therefore fall outside the logical range.
    float scale = std::min(float(w) / Renderer::kLogicalWidth, float(h) / Renderer::kLogicalHeight);
    if (scale <= 0) return {};
    float ox = (float(w) - Renderer::kLogicalWidth * scale) * 0.5f;
    float oy = (float(h) - Renderer::kLogicalHeight * scale) * 0.5f;
    return {(p.x - ox) / scale, (p.y - oy) / scale};
}

// Gives each SDL finger a small index that stays the same while it is down; -1 marks a free slot.
// With ids 71 and 72 down at 0 and 1, lifting 71 frees slot 0, the next new finger takes it, and
// 72 keeps 1. Without `add` an unknown finger yields -1.
int Window::fingerIndex(SDL_FingerID id, bool add) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == id) return int(i);
    if (!add) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) return fingers_[i] = id, int(i);
    fingers_.push_back(id);
    return int(fingers_.size() - 1);
}

bool Window::pumpEvents() {
    bool open = true;
    // Typed text flows only while a text field has focus (SDL would otherwise open input methods).
    bool typing = Input::isTextInputActive();
    // SDL's text input is switched only when its state differs from the game's. `typing` is read
    // once per pump, so a focus change made while events are handled takes effect at the next
    // pump.
    if (typing != bool(SDL_IsTextInputActive())) typing ? SDL_StartTextInput() : SDL_StopTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The loop goes on after a quit, so events queued behind it are still delivered before
            // the caller learns of it.
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The release may go to another window and never arrive here. Resetting the
                    // input keeps a held touch or button from staying down, and clearing the
                    // fingers makes their later events unknown.
                    if (pointerDown_ || !fingers_.empty()) Input::reset();
                    pointerDown_ = false;
                    fingers_.clear();
                    App::notifyFocus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    App::notifyFocus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    App::notifyPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    App::notifyPause(false);
                }
                break;
            // Fingers come as themselves (several at once); SDL's mouse copies of them are left out.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 1, h = 1;
                SDL_GetWindowSize(window_, &w, &h);
                // SDL gives finger positions as fractions of the window: x = 0.5 in a window 800
                // wide is 400 before the logical mapping.
                Vec2 at = windowToLogical({e.tfinger.x * float(w), e.tfinger.y * float(h)});
                int finger = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                // A move or release whose press was never seen, or was cleared by a focus loss, is
                // dropped.
                if (finger < 0) break;
                if (e.type == SDL_FINGERDOWN) Input::pointerDown(at, finger);
                else if (e.type == SDL_FINGERMOTION) Input::pointerMove(at, finger);
                else {
                    Input::pointerUp(at, finger);
                    // The slot is freed but not erased, since erasing would shift the indices of
                    // fingers still down.
                    fingers_[size_t(finger)] = -1;
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointerDown_ = true;
                    // The left button reports as pointer 0, and pointerDown_ lets later moves and
                    // the release through.
                    Input::pointerDown(windowToLogical({float(e.button.x), float(e.button.y)}), 0);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Hovering isn't reported: moves count only while the left button is held.
                if (pointerDown_)
                    Input::pointerMove(windowToLogical({float(e.motion.x), float(e.motion.y)}), 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // A release without a recorded press is ignored, as when focus was lost in between
                // and the input was already reset.
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
                    pointerDown_ = false;
                    Input::pointerUp(windowToLogical({float(e.button.x), float(e.button.y)}), 0);
                }
                break;
            case SDL_TEXTINPUT:
                if (typing) Input::textInput(e.text.text);
                break;
            case SDL_KEYDOWN: {
                // While typing, Backspace edits the text (repeats included) instead of going back.
                if (typing && e.key.keysym.sym == SDLK_BACKSPACE) {
                    Input::textInput("\b");
                    break;
                }
                Key k;
                // Auto-repeat is dropped, so holding a key gives one press.
                if (e.key.repeat || !mapKey(e.key.keysym.sym, k)) break;
                Input::keyPress(k);
                break;
            }
            case SDL_KEYUP: {
                // Its press went out as text and not as Key::Back, so no release of Key::Back may
                // follow.
                if (typing && e.key.keysym.sym == SDLK_BACKSPACE) break;
                Key k;
                if (mapKey(e.key.keysym.sym, k)) Input::keyRelease(k);
                break;
            }
            default: break;
        }
    }
    return open;
}

}  // namespace engine
