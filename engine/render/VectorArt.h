#pragma once
// Vector art: a JSON drawing of filled and stroked shapes, rasterized to a texture at load by our own
// anti-aliased scanline rasterizer (8 sub-scanlines, exact horizontal coverage, non-zero winding).
//
// {"size": [w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "outline": [[x, y], ...],
//  "shapes": [
//    {"type": "circle", "center": [x, y], "radius": r, "fill": "#rrggbb", "stroke": "#rrggbb", "width": 4},
//    {"type": "ellipse", "center": [x, y], "radii": [rx, ry], ...},
//    {"type": "rect", "rect": [x, y, w, h], "radius": cornerRadius, ...},
//    {"type": "polygon", "points": [[x, y], ...], ...},
//    {"type": "line", "points": [[x, y], ...], "closed": false, "stroke": "#rrggbb", "width": 3}],
//  "variants": {"1": {"shapes": [...]}, ...}}
// Coordinates are art pixels, origin top left, y down. "fill" may also be a linear gradient
// {"from": [x, y], "to": [x, y], "colors": ["#top", "#bottom", ...]}. "opacity" scales a shape's alpha.
// The pivot is a fraction of the size from the bottom-left corner. "outline" (art pixels) defaults to the
// convex hull of the base shapes. A variant draws the base shapes, then its own on top.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class Texture;

struct RasterizedArt {
    std::shared_ptr<Texture> texture;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::vector<Vec2> outline;  // local units, counter-clockwise
};

class VectorArt {
public:
    // Largest accepted side, in pixels.
    static constexpr int kMaxSide = 2048;
    // Draws `doc` (the base, or the base plus the variant named `variant`). False with `error` naming the
    // JSON path on malformed input.
    static bool rasterize(const Json& doc, const std::string& variant, RasterizedArt& out, std::string& error);
    // Whether the document has a variant of this name.
    static bool hasVariant(const Json& doc, const std::string& variant);
};

// Counter-clockwise convex hull of the points (y up); fewer than 3 distinct points give what is there.
std::vector<Vec2> convexHull(std::vector<Vec2> points);

}  // namespace engine
