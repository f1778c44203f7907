#pragma once
// Which SDL renderer a window gets. A GL that is itself a software rasterizer (Mesa's llvmpipe, softpipe,
// swrast: what runs under Xvfb, in VNC sessions and on machines without a GPU driver) costs 100–250 ms to
// start, mostly loading and setting up LLVM, and draws this game's frames about as fast as SDL's own
// software renderer on the window's surface (its slowest frames slower); there the window gets that one. A
// real GPU keeps SDL's GL renderer.
// SDL_RENDER_DRIVER, when set, decides instead.
#include <SDL.h>

#include <string>
#include <string_view>

namespace engine {

struct RendererChoice {
    bool software = false;
    std::string reason;  // for the log
};

// True when a GL_RENDERER string names a software rasterizer.
bool isSoftwareGl(std::string_view glRenderer);

// Decided before any GL library is loaded, from the environment and the display connection: an X server
// offering no direct rendering (no DRI3, DRI2 or NVIDIA GLX) or a Wayland session without a GPU device can
// only give a software GL.
RendererChoice chooseWindowRenderer(SDL_Window* window);

// The GL_RENDERER string of the GL context current on this thread, or "" when there is none.
std::string currentGlRenderer();

}  // namespace engine
