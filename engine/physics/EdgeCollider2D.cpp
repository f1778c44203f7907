/*
 * Hands its polyline to the collider geometry as a chain, each point shifted by offset(), and
 * calls shapeChanged() whenever the points are replaced.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::describe(TypeInfo<EdgeCollider2D>& t) {
    t.base<Collider2D>().property("points", &EdgeCollider2D::points, &EdgeCollider2D::setPoints);
}

void EdgeCollider2D::setPoints(const std::vector<Vec2>& points) {
    points_ = points;
    shapeChanged();
}

void EdgeCollider2D::buildGeometry(ColliderGeometry& out) const {
    for (Vec2 p : points_) out.chain.push_back(p + offset());
}

}  // namespace engine
