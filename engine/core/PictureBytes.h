#pragma once
// A look at picture bytes before a decoder sees them.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// True for the picture formats the game reads, PNG and JPEG, by their first bytes. The decoder knows many
// more (PNM, PSD, HDR, ...) that no file of ours uses and whose readers are less tried: those are refused.
inline bool isPngOrJpeg(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const uint8_t kJpeg[3] = {0xff, 0xd8, 0xff};
    return (size >= 8 && std::memcmp(data, kPng, 8) == 0) || (size >= 3 && std::memcmp(data, kJpeg, 3) == 0);
}

// False for a PNG whose chunks claim more bytes than the data holds: the decoder would first reserve what
// a chunk claims (a few bytes can ask for gigabytes) and only then find the data missing. Anything that
// is not a PNG passes.
inline bool pngChunksFit(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
    size_t at = 8;
    while (at + 8 <= size) {
        const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 |
                              size_t(data[at + 2]) << 8 | size_t(data[at + 3]);
        if (length > size - at - 8) return false;  // its data, let alone its checksum, is not there
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;  // what follows the picture is not read
        at += 12 + length;
    }
    return true;
}

}  // namespace engine
