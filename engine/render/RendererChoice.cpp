/*
 * Decides whether a window gets SDL's software renderer or an accelerated one, with a reason for
 * the log. chooseWindowRenderer looks at environment variables first, then asks the window's
 * display system whether hardware GL can be expected; where it cannot tell, it stays with the
 * accelerated renderer. isSoftwareGl and currentGlRenderer serve the check afterwards, once a GL
 * context exists.
 */
#include "engine/render/RendererChoice.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

// Unset, empty and "0" all count as not set.
bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0";
}

bool gpuDeviceNodeExists() {
    std::error_code ec;
    // One node is enough. The error_code overload makes a failed lookup count as absent instead of
    // throwing.
    for (const char* node :
         {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"})
        if (std::filesystem::exists(node, ec)) return true;
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Mesa's GLX renders directly through DRI3 or DRI2 and falls back to its software rasterizer without
// them; NVIDIA's driver brings its own GLX. libX11 is already loaded by SDL's X11 driver, so it is looked
// up rather than linked.
bool xServerOffersDirectRendering(Display* display, std::string& which) {
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(RTLD_DEFAULT, "XQueryExtension"));
    if (!query) {
        which = "cannot ask the X server";
        return true;  // cannot tell: keep GL
    }
    // The first match is named in the log; which stays untouched when none is offered.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(display, extension, &opcode, &event, &error)) {
            which = extension;
            return true;
        }
    }
    return false;
}
#endif

}  // namespace

bool isSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // Lowercased so that "LLVMpipe" matches in whatever letter case a driver reports; the unsigned
    // char parameter keeps bytes above 127 valid for tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

RendererChoice chooseWindowRenderer(SDL_Window* window) {
    // Only the exact value "software" asks for the software renderer here; for others SDL reads
    // the same variable and picks the driver itself.
    if (const char* forced = std::getenv("SDL_RENDER_DRIVER"); forced && *forced)
        return {std::string_view(forced) == "software", std::string("SDL_RENDER_DRIVER=") + forced};
    if (isSet("LIBGL_ALWAYS_SOFTWARE")) return {true, "LIBGL_ALWAYS_SOFTWARE is set"};
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return {false, "unknown window system"};
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        std::string which;
        if (xServerOffersDirectRendering(info.info.x11.display, which))
            return {false, "the X server offers " + which};
        return {true, "the X server offers no direct rendering, so GL would be a software rasterizer"};
    }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        if (gpuDeviceNodeExists()) return {false, "a GPU device is there"};
        return {true, "no GPU device, so GL would be a software rasterizer"};
    }
#endif
    return {false, "not an X11 or Wayland window"};
}

std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // Looked up through SDL, so nothing here links against GL.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace engine
