// SVG art files (content/art/*.svg): the root read, the drawing parsed, and drawn small with each variant
// it names.
#include <string>

#include "engine/render/SvgArt.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto art = engine::SvgArt::read(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!art || !art->validate(error)) return 0;
    // Small: the fuzzer is after parser faults, not big pictures.
    art->rasterize("", 0.25f, error);
    int n = 0;
    for (const auto& v : art->variants()) {
        if (++n > 4) break;
        art->rasterize(v, 0.25f, error);
    }
    return 0;
}
