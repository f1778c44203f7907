#pragma once
// SoftRaster: draws textured or flat convex polygons straight into a 32-bit ARGB frame in memory, for the
// software renderer. SDL's software triangles work a pixel at a time through a general path (about 40 µs
// for a rotated 50-pixel sprite); here a polygon is walked row by row, its texture coordinates stepped
// along each row. Rotated, scaled and unrotated sprites go through the same code, so they come out alike
// however they are turned.
//
// A pixel belongs to a polygon when its centre lies inside: on a row, from the left edge (included) to the
// right edge (left out), rows from the top edge to the bottom edge the same way. Two polygons that share
// an edge so cover each pixel along it once. Texture pixels are taken nearest; colours blend as
// src × alpha + dst × (1 − alpha), the texture's colour multiplied by the tint first.
#include <cstddef>
#include <cstdint>

namespace engine {

class SoftRaster {
public:
    // The frame drawn on: `pitch` pixels from one row to the next; nothing outside the clip is touched.
    struct Target {
        uint32_t* pixels = nullptr;
        int pitch = 0;
        int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // the clip's columns and rows, ends left out
    };
    // A texture's pixels in the frame's own layout, one 0xAARRGGBB word each (alpha not premultiplied),
    // rows top to bottom: an opaque texture pixel is written to the frame as it stands.
    struct Source {
        const uint32_t* argb = nullptr;
        int width = 0, height = 0;
    };
    // `count` RGBA pixels (bytes r, g, b, a) as Source words.
    static void toArgb(const uint8_t* rgba, size_t count, uint32_t* argb);
    // A corner: position in frame pixels, texture coordinates 0..1 over the texture.
    struct Corner {
        float x, y, u, v;
    };

    // Draws the convex polygon of `count` corners (3 or more, in either turning order). The texture is
    // mapped by the affine map through the first three corners, exact for triangles and parallelograms.
    // A null `source.argb` fills with the tint. `tint` is RGBA bytes.
    static void drawPolygon(const Target& target, const Corner* corners, int count, const Source& source,
                            const uint8_t tint[4]);
};

}  // namespace engine
