/*
 * Turns the outline of a polygon collider into convex polygons for its physics shapes. A change of
 * points calls shapeChanged, and buildGeometry shifts the outline by the collider's offset and
 * either passes it on whole or has triangulatePolygon cut it up by ear clipping. The convexity and
 * triangle tests assume counter-clockwise order, so both paths settle the winding first.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace engine {
namespace {
// Shoelace sum, positive for counter-clockwise order: the square (0,0), (1,0), (1,1), (0,1) gives
// (0 + 1 + 1 + 0) / 2 = 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}
bool isConvex(const std::vector<Vec2>& p) {
    // Counter-clockwise input: every turn is to the left.
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Vec2::cross(b - a, c - b) < 0) return false;
    }
    return true;
}
// Needs a counter-clockwise triangle; points on an edge or corner count as inside.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::cross(b - a, p - a), d2 = Vec2::cross(c - b, p - b), d3 = Vec2::cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

bool triangulatePolygon(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& triangles) {
    std::vector<Vec2> p;
    // Points within 0.00001 of the one before are dropped, then closing points that repeat the
    // first, because a zero-length edge has no turn to test.
    for (Vec2 v : outline)
        if (p.empty() || (v - p.back()).sqrLength() > 1e-10f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).sqrLength() <= 1e-10f) p.pop_back();
    if (p.size() < 3) return false;
    float area = signedArea(p);
    if (std::fabs(area) < 1e-8f) return false;
    if (area < 0) std::reverse(p.begin(), p.end());
    // Ear clipping; O(n²), fine for outlines of a few dozen points.
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = int(i);
    int guard = int(p.size() * p.size()) + 10;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        int n = int(idx.size());
        for (int i = 0; i < n; ++i) {
            Vec2 a = p[size_t(idx[size_t((i + n - 1) % n)])], b = p[size_t(idx[size_t(i)])],
                 c = p[size_t(idx[size_t((i + 1) % n)])];
            if (Vec2::cross(b - a, c - b) <= 0) continue;  // reflex or flat
            bool empty = true;
            for (int j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its edges and would count as inside.
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                if (inTriangle(p[size_t(idx[size_t(j)])], a, b, c)) empty = false;
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            // Only the tip b goes; a and c become neighbours, and the scan restarts because n and
            // the positions are now stale.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // A self-touching outline: drop a flat or reflex point so the walk goes on.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) triangles.push_back({p[size_t(idx[0])], p[size_t(idx[1])], p[size_t(idx[2])]});
    return !triangles.empty();
}

void PolygonCollider2D::describe(TypeInfo<PolygonCollider2D>& t) {
    t.base<Collider2D>().property("points", &PolygonCollider2D::points, &PolygonCollider2D::setPoints);
}

void PolygonCollider2D::setPoints(const std::vector<Vec2>& points) {
    points_ = points;
    shapeChanged();
}

void PolygonCollider2D::buildGeometry(ColliderGeometry& out) const {
    if (points_.size() < 3) return;
    std::vector<Vec2> p;
    for (Vec2 v : points_) p.push_back(v + offset());
    std::vector<Vec2> ccw = p;
    if (signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
    // Eight is Box2D's default vertex limit for a polygon, so a convex outline of nine points is
    // triangulated too.
    if (ccw.size() <= 8 && isConvex(ccw)) {
        out.polygons.push_back(std::move(ccw));
        return;
    }
    if (!triangulatePolygon(p, out.polygons))
        Log::warning("physics: polygon collider on \"" + gameObject().name() + "\" has a degenerate outline");
}

}  // namespace engine
