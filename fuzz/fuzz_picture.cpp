// Pictures from outside (downloaded icons, content PNGs): decoded within the pixel limit or refused with a
// reason; a decoded picture has the size it says.
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    constexpr long kMaxPixels = 512L * 512L;
    auto picture = engine::Texture::decode(data, size, error, kMaxPixels);
    if (!picture) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const long pixels = long(picture->width()) * picture->height();
    if (pixels <= 0 || pixels > kMaxPixels || picture->rgba().size() != size_t(pixels) * 4) __builtin_trap();
    return 0;
}
