#pragma once
// Texture: RGBA pixels in memory (rows top to bottom, 4 bytes per pixel: r, g, b, a). The renderer uploads
// it to the GPU (or the software surface) when first drawn and again after a change.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Texture : public Object {
public:
    Texture() = default;
    // A texture of w × h pixels, all transparent.
    Texture(int width, int height);
    Texture(int width, int height, std::vector<uint8_t> rgba);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    // Replaces the pixels (size must be width*height*4); the next draw uploads them.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Counts changes, so cached uploads know when to refresh.
    uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    // PNG encoding of the pixels (stb_image_write); empty on failure.
    std::vector<uint8_t> encodePNG() const;
    bool savePNG(const std::filesystem::path& file) const;
    // Decodes a PNG/JPEG (stb_image). Pictures larger than maxPixels are refused. Null with `error` set on
    // failure.
    static std::unique_ptr<Texture> decode(const uint8_t* data, size_t size, std::string& error,
                                           long maxPixels = 4096L * 4096L);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
};

}  // namespace engine
