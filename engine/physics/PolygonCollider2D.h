#pragma once
// A polygon collider: one closed outline in the object's local space, convex or not (a concave outline is
// cut into convex pieces). Sprites fill it from their outline through setPath.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<PolygonCollider2D>& t);
    // The outline (at least 3 points, either winding). Fewer points or a degenerate outline: no shape.
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(const std::vector<Vec2>& points);
    void setPath(std::vector<Vec2> points) { setPoints(points); }
    void buildGeometry(ColliderGeometry& out) const override;

private:
    std::vector<Vec2> points_;
};

// Cuts a simple polygon (either winding) into triangles; returns false when it is degenerate.
bool triangulatePolygon(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& triangles);

}  // namespace engine
