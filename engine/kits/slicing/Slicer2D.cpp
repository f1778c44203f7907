/*
 * Turns an outline into convex pieces in two stages. The outline is tidied, wound
 * counter-clockwise and, when concave, triangulated, with triangles merged again where their union
 * stays convex. Then the largest piece is cut in two, again and again, until there are enough or
 * cutting has to stop. Both stages rely on the counter-clockwise winding: edge matching needs it,
 * and so does comparing pieces by signed area.
 */
#include "engine/kits/slicing/Slicer2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/time/Random.h"

namespace engine::kits {
namespace {

constexpr float kMinArea = 1e-7f;

// Drops repeated points and points on a straight line, which cuts through corners leave behind.
std::vector<Vec2> cleaned(const std::vector<Vec2>& poly) {
    std::vector<Vec2> out;
    for (Vec2 p : poly)
        if (out.empty() || Vec2::distance(out.back(), p) > 1e-6f) out.push_back(p);
    while (out.size() > 1 && Vec2::distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
    // Removing a point gives its neighbours a new angle, so the scan restarts after each removal
    // until a full pass finds nothing. The result can have fewer than three points, which callers
    // must check.
    bool changed = true;
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
            if (std::fabs(Vec2::cross(b - a, c - b)) <= 1e-9f) {
                out.erase(out.begin() + long(i));
                changed = true;
                break;
            }
        }
    }
    return out;
}

std::vector<Vec2> counterClockwise(std::vector<Vec2> poly) {
    if (Slicer2D::signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    return poly;
}

// Joins two convex polygons that share an edge (a→b in one, b→a in the other) when the union is convex.
bool tryMerge(const std::vector<Vec2>& p, const std::vector<Vec2>& q, std::vector<Vec2>& out) {
    auto same = [](Vec2 a, Vec2 b) { return Vec2::distance(a, b) <= 1e-5f; };
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j) {
            // With both polygons counter-clockwise, a shared edge runs in opposite directions, so
            // only the reversed match counts.
            if (!same(q[j], b) || !same(q[(j + 1) % q.size()], a)) continue;
            // Walk p from b round to a, then q from a round to b (skipping the shared edge).
            std::vector<Vec2> u;
            for (size_t k = 0; k < p.size(); ++k) u.push_back(p[(i + 1 + k) % p.size()]);
            // Starts at 2 because q[j] and q[j + 1] are b and a, already added from p. Two
            // triangles give 3 + 1 = 4 points.
            for (size_t k = 2; k < q.size(); ++k) u.push_back(q[(j + k) % q.size()]);
            u = cleaned(u);
            if (u.size() >= 3 && Slicer2D::isConvex(u)) {
                out = std::move(u);
                return true;
            }
            return false;
        }
    }
    return false;
}

std::vector<std::vector<Vec2>> convexParts(const std::vector<Vec2>& outline) {
    std::vector<Vec2> ccw = counterClockwise(cleaned(outline));
    if (ccw.size() < 3 || std::fabs(Slicer2D::signedArea(ccw)) <= kMinArea) return {};
    if (Slicer2D::isConvex(ccw)) return {ccw};
    std::vector<std::vector<Vec2>> parts;
    // A failed triangulation gives no parts, and cutIntoPieces then returns an empty list.
    if (!triangulatePolygon(ccw, parts)) return {};
    for (auto& t : parts) t = counterClockwise(t);
    // Greedy merging of neighbours keeps the parts few and large.
    bool merged = true;
    // Each merge shifts the list, so the search starts over. It ends because every merge leaves
    // one part fewer.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < parts.size() && !merged; ++i)
            for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
                std::vector<Vec2> u;
                if (tryMerge(parts[i], parts[j], u)) {
                    parts[i] = std::move(u);
                    parts.erase(parts.begin() + long(j));
                    merged = true;
                }
            }
    }
    return parts;
}

}  // namespace

float Slicer2D::signedArea(const std::vector<Vec2>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) a += Vec2::cross(poly[i], poly[(i + 1) % poly.size()]);
    return float(a * 0.5);
}

// Here `a` is twice the signed area, hence the divisor 3 * a. For a square from (0,0) to (2,2), a
// = 8 and cx = 24, giving x = 24 / 24 = 1. Either winding works, as the signs cancel.
Vec2 Slicer2D::centroid(const std::vector<Vec2>& poly) {
    double cx = 0, cy = 0, a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        double c = Vec2::cross(p, q);
        a += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    // With almost no area the division would blow up, so the plain average of the points is used.
    if (std::fabs(a) < 1e-12) {
        Vec2 s;
        for (Vec2 p : poly) s += p;
        return poly.empty() ? Vec2{} : s / float(poly.size());
    }
    return {float(cx / (3 * a)), float(cy / (3 * a))};
}

bool Slicer2D::isConvex(const std::vector<Vec2>& poly) {
    if (poly.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()], c = poly[(i + 2) % poly.size()];
        float z = Vec2::cross(b - a, c - b);
        // Straight corners have no turn direction and are skipped; an outline made only of them is
        // not convex.
        if (std::fabs(z) <= 1e-9f) continue;
        int s = z > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

void Slicer2D::splitConvex(const std::vector<Vec2>& poly, Vec2 point, Vec2 dir, std::vector<Vec2>& left,
                           std::vector<Vec2>& right) {
    left.clear();
    right.clear();
    auto side = [&](Vec2 p) { return Vec2::cross(dir, p - point); };
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float sa = side(a), sb = side(b);
        // A corner exactly on the line goes to both sides, so the crossing test below needs
        // strictly opposite signs.
        if (sa >= 0) left.push_back(a);
        if (sa <= 0) right.push_back(a);
        if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
            // The distances to the line set the crossing point: sa = 3 and sb = -1 give 3 / 4 of
            // the way from a to b.
            Vec2 x = a + (b - a) * (sa / (sa - sb));
            left.push_back(x);
            right.push_back(x);
        }
    }
    left = cleaned(left);
    right = cleaned(right);
}

std::vector<std::vector<Vec2>> Slicer2D::cutIntoPieces(const std::vector<Vec2>& outline, int count) {
    auto pieces = convexParts(outline);
    // A few thousand pieces at most: more would never be seen, and the guard below must not overflow.
    count = std::clamp(count, 1, 4096);
    // Rejected cuts use up attempts too, so the loop ends even if no cut succeeds, possibly with
    // fewer pieces than asked.
    int guard = count * 8;
    while (int(pieces.size()) < count && guard-- > 0) {
        auto largest = std::max_element(pieces.begin(), pieces.end(),
                                        [](auto& a, auto& b) { return signedArea(a) < signedArea(b); });
        if (largest == pieces.end() || signedArea(*largest) <= kMinArea * 2) break;
        // A line through the centroid of a convex piece always leaves some of it on both sides.
        float angle = Random::value(0.0f, 3.1415927f);
        std::vector<Vec2> left, right;
        splitConvex(*largest, centroid(*largest), {std::cos(angle), std::sin(angle)}, left, right);
        // A sliver on either side rejects the whole cut; the piece stays as it was and the next
        // round draws a new angle.
        if (left.size() < 3 || right.size() < 3 || signedArea(left) <= kMinArea ||
            signedArea(right) <= kMinArea)
            continue;
        *largest = std::move(left);
        // Must come after the assignment above, since growing the vector can invalidate `largest`.
        pieces.push_back(std::move(right));
    }
    return pieces;
}

}  // namespace engine::kits
