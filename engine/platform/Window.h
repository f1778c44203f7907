#pragma once
// The desktop window: resizable, starts at a portrait size that fits the display, F11 toggles fullscreen.
// Its events feed Input in logical pixels of the letterboxed 720×1280 view: the left mouse button is
// touch 0, Escape and Backspace are Key::Back.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Window {
public:
    // Opens the window; null with `error` set when there is no display (no crash, nothing left open). The
    // program opens it before anything else starts, so a missing display is said first, and the display
    // connection is made once.
    static std::unique_ptr<Window> open(const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // Handles every pending event (input, focus, fullscreen). False once the player closed the window.
    bool pumpEvents();
    void toggleFullscreen();
    bool isFullscreen() const;
    // Window point (SDL window coordinates) → logical view pixels, through the letterbox.
    Vec2 windowToLogical(Vec2 p) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool pointerDown_ = false;
    // Touch screens: the fingers down, by SDL's id; a finger is the engine's finger at its index.
    std::vector<SDL_FingerID> fingers_;
    int fingerIndex(SDL_FingerID id, bool add);
};

}  // namespace engine
