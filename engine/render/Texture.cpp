/*
 * Holds an RGBA buffer with its width and height and converts it from and to picture files. The
 * constructors and setPixels keep the buffer at exactly width * height * 4 bytes, which the pixel
 * access and the PNG encoder rely on. Both setters raise the version when they change something.
 * decode runs its cheap checks before the full decoding.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>

#include "engine/core/PictureBytes.h"

namespace engine {

// The buffer is sized from the clamped members, which are declared, and so initialised, before it.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      rgba_(size_t(width_) * size_t(height_) * 4, 0) {}

// Goes through setPixels for its size check, so the version starts at 2 here.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    setPixels(width, height, std::move(rgba));
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        // A size mismatch is a caller's mistake; keep a consistent (empty) texture rather than overrun.
        width = height = 0;
        rgba.clear();
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    markChanged();
}

// Outside the picture this reads as transparent, and setPixel ignores the write.
Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
    markChanged();
}

std::vector<uint8_t> Texture::encodePNG() const {
    std::vector<uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    // Appends, so the encoder may deliver the file in several pieces.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* bytes = static_cast<const uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &out, width_, height_, 4, rgba_.data(), width_ * 4)) out.clear();
    return out;
}

bool Texture::savePNG(const std::filesystem::path& file) const {
    // Encoding comes before opening, so a failed encode does not truncate an existing file.
    auto png = encodePNG();
    if (png.empty()) return false;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(f);
}

std::unique_ptr<Texture> Texture::decode(const uint8_t* data, size_t size, std::string& error,
                                         long maxPixels) {
    // stb_image takes the length as an int, hence the upper bound.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        error = "no picture data";
        return nullptr;
    }
    if (!isPngOrJpeg(data, size)) {
        error = "not a picture (only PNG and JPEG are read)";
        return nullptr;
    }
    if (!pngChunksFit(data, size)) {
        error = "not a picture (a PNG chunk is longer than the data)";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The header is read first so a huge picture is refused before any pixel memory is taken.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &n)) {
        error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || long(w) * long(h) > maxPixels) {
        error = "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `n` still receives the file's own channel
    // count.
    unsigned char* pixels = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("cannot decode the picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // The pixels are copied because stb_image's buffer must be released by its own function.
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return std::make_unique<Texture>(w, h, std::move(rgba));
}

}  // namespace engine
