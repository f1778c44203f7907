// The browser build's SVG drawing. The page ships the pictures the desktop build drew (the art cache,
// /art-cache in the page's file system), so the rasterizer finds each picture there before it asks for a
// drawing. A picture the desktop build did not draw shows nothing, never a checker, and is logged once.
#include <set>

#include "engine/core/Log.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"

namespace engine {

bool SvgArt::validate(std::string&) const { return true; }

std::shared_ptr<Texture> SvgArt::rasterize(const std::string& variant, float scale,
                                           std::string& error) const {
    if (!variant.empty() && !hasVariant(variant)) {
        error = "no variant \"" + variant + "\" (no element id=\"variant-" + variant + "\")";
        return nullptr;
    }
    int w = 0, h = 0;
    pixelSize(scale, w, h);
    // Main thread only in the browser (no art workers there), so the set needs no lock.
    static std::set<std::string> told;
    std::string key =
        label_ + (variant.empty() ? "" : "_" + variant) + " " + std::to_string(w) + "x" + std::to_string(h);
    if (told.insert(key).second)
        Log::warning("render: " + key + " is not in the page's art cache; shown empty");
    return std::make_shared<Texture>(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0));
}

}  // namespace engine
