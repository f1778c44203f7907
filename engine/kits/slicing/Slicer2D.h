#pragma once
// Slicer2D: the slicing kit's global settings and its geometry — cutting an outline into convex pieces.
#include <vector>

#include "engine/core/Math.h"

namespace engine::kits {

class Slicer2D {
public:
    // How many pieces the next explosion of any object makes (at least 1). The game sets it right
    // before it explodes something.
    static inline int explosionPieces = 2;

    // Cuts a simple outline (either winding) into exactly `count` convex, counter-clockwise pieces whose
    // areas add up to the outline's: concave outlines are first split into convex parts, then the
    // largest piece is cut through its centroid along a random line until there are enough. A concave
    // outline with more convex parts than `count` gives those parts. Draws from engine::Random.
    static std::vector<std::vector<Vec2>> cutIntoPieces(const std::vector<Vec2>& outline, int count);
    // Signed area (counter-clockwise positive) and centroid of a polygon.
    static float signedArea(const std::vector<Vec2>& polygon);
    static Vec2 centroid(const std::vector<Vec2>& polygon);
    static bool isConvex(const std::vector<Vec2>& polygon);
    // Splits a convex polygon along the line through `point` with direction `dir`; each side gets the
    // part on its side (possibly empty).
    static void splitConvex(const std::vector<Vec2>& polygon, Vec2 point, Vec2 dir, std::vector<Vec2>& left,
                            std::vector<Vec2>& right);
};

}  // namespace engine::kits
