#pragma once
// An edge collider: an open polyline in the object's local space (ground lines). Two points at least.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<EdgeCollider2D>& t);
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(const std::vector<Vec2>& points);
    void buildGeometry(ColliderGeometry& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
