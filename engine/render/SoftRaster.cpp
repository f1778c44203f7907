#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// x / 255 rounded, for x up to 255 × 255, in both 16-bit halves of a word at once.
inline uint32_t div255Pair(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The frame's opaque ARGB pixel `dst` with the ARGB colour `src` over it at alpha `a` (src's own alpha
// is not read).
inline uint32_t blend(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t rb = div255Pair((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na);
    const uint32_t gg = div255(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na);
    return 0xFF000000u | rb | (gg << 8);
}

// One row of texture pixels: from (u, v), 16.16 fixed texture pixels, stepping (du, dv) a frame pixel.
// Untinted, an opaque texture pixel is copied as it stands; a tint multiplies each channel first.
template <bool kTinted>
inline void texturedRow(uint32_t* dst, int count, int32_t u, int32_t v, int32_t du, int32_t dv,
                        const SoftRaster::Source& source, uint32_t tr, uint32_t tg, uint32_t tb,
                        uint32_t ta) {
    const int maxU = source.width - 1, maxV = source.height - 1;
    const uint32_t* texels = source.argb;
    const size_t pitch = size_t(source.width);
    for (int x = 0; x < count; ++x, u += du, v += dv) {
        const int tx = std::clamp(u >> 16, 0, maxU), ty = std::clamp(v >> 16, 0, maxV);
        uint32_t p = texels[size_t(ty) * pitch + size_t(tx)];
        uint32_t a = p >> 24;
        if constexpr (kTinted) {
            const uint32_t r = div255(((p >> 16) & 0xFFu) * tr), g = div255(((p >> 8) & 0xFFu) * tg),
                           b = div255((p & 0xFFu) * tb);
            a = div255(a * ta);
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
        if (a == 255) dst[x] = p;
        else if (a != 0) dst[x] = blend(dst[x], p, a);
    }
}

}  // namespace

void SoftRaster::toArgb(const uint8_t* rgba, size_t count, uint32_t* argb) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, rgba + i * 4, 4);
        // Little-endian bytes r, g, b, a read as the word 0xAABBGGRR: swap red and blue.
        argb[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

void SoftRaster::drawPolygon(const Target& target, const Corner* c, int count, const Source& source,
                             const uint8_t tint[4]) {
    if (count < 3 || tint[3] == 0 || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return;
    float top = c[0].y, bottom = c[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, c[i].y);
        bottom = std::max(bottom, c[i].y);
    }
    // Rows whose centre lies in [top, bottom).
    const int y0 = std::max(target.clipY0, int(std::ceil(top - 0.5f)));
    const int y1 = std::min(target.clipY1, int(std::ceil(bottom - 0.5f)));
    if (y0 >= y1) return;

    const bool textured = source.argb && source.width > 0 && source.height > 0;
    // The affine map from frame pixels to texture pixels, through the first three corners.
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    const float w = float(source.width), h = float(source.height);
    if (textured) {
        const float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, bx = c[2].x - c[0].x, by = c[2].y - c[0].y;
        const float det = ax * by - bx * ay;
        if (std::fabs(det) < 1e-6f) return;  // no area
        const float au = (c[1].u - c[0].u) * w, bu = (c[2].u - c[0].u) * w;
        const float av = (c[1].v - c[0].v) * h, bv = (c[2].v - c[0].v) * h;
        dudx = (au * by - bu * ay) / det;
        dudy = (bu * ax - au * bx) / det;
        dvdx = (av * by - bv * ay) / det;
        dvdy = (bv * ax - av * bx) / det;
    }
    const uint32_t tr = tint[0], tg = tint[1], tb = tint[2], ta = tint[3];
    const bool plainTint = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    constexpr float kFixed = 65536.0f;
    const int32_t du = int32_t(std::lround(dudx * kFixed)), dv = int32_t(std::lround(dvdx * kFixed));

    for (int y = y0; y < y1; ++y) {
        const float yc = float(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < count; ++i) {
            const Corner* a = &c[i];
            const Corner* b = &c[(i + 1) % count];
            if (a->y == b->y) continue;
            if (a->y > b->y) std::swap(a, b);  // top to bottom, so both polygons of a shared edge agree
            if (yc < a->y || yc >= b->y) continue;
            const float x = a->x + (yc - a->y) * (b->x - a->x) / (b->y - a->y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = std::max(target.clipX0, int(std::ceil(left - 0.5f)));
        const int x1 = std::min(target.clipX1, int(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        uint32_t* dst = target.pixels + std::ptrdiff_t(y) * target.pitch;

        if (!textured) {
            if (ta == 255) {
                const uint32_t argb = 0xFF000000u | (tr << 16) | (tg << 8) | tb;
                std::fill(dst + x0, dst + x1, argb);
            } else {
                const uint32_t rgb = (tr << 16) | (tg << 8) | tb;
                for (int x = x0; x < x1; ++x) dst[x] = blend(dst[x], rgb, ta);
            }
            continue;
        }
        const float px = float(x0) + 0.5f - c[0].x, py = yc - c[0].y;
        const int32_t u = int32_t(std::lround((c[0].u * w + dudx * px + dudy * py) * kFixed));
        const int32_t v = int32_t(std::lround((c[0].v * h + dvdx * px + dvdy * py) * kFixed));
        if (plainTint) texturedRow<false>(dst + x0, x1 - x0, u, v, du, dv, source, tr, tg, tb, ta);
        else texturedRow<true>(dst + x0, x1 - x0, u, v, du, dv, source, tr, tg, tb, ta);
    }
}

}  // namespace engine
