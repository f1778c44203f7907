// Texture pixels in memory. Interim version for the UI work (no PNG codec); the drawing branch owns this file.
#include "engine/render/Texture.h"

#include <cassert>
#include <cmath>

namespace engine {
namespace {
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), rgba_(size_t(width_) * size_t(height_) * 4, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : Texture() {
    setPixels(width, height, std::move(rgba));
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    size_t expected = size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4;
    assert(rgba.size() == expected && "Texture::setPixels: size must be width*height*4");
    if (rgba.size() != expected) rgba.resize(expected, 0);
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    rgba_ = std::move(rgba);
    markChanged();
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    markChanged();
}

std::vector<uint8_t> Texture::encodePNG() const { return {}; }
bool Texture::savePNG(const std::filesystem::path&) const { return false; }
std::unique_ptr<Texture> Texture::decode(const uint8_t*, size_t, std::string& error, long) {
    error = "picture decoding is not built yet";
    return nullptr;
}

}  // namespace engine
