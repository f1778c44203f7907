/*
 * Keeps a non-negative radius and hands it over unscaled as one circle; the shared collider build
 * applies the scale, and an equal radius triggers no rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::describe(TypeInfo<CircleCollider2D>& t) {
    t.base<Collider2D>().property("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
}

void CircleCollider2D::setRadius(float r) {
    r = std::fabs(r);
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CircleCollider2D::buildGeometry(ColliderGeometry& out) const {
    out.circles.push_back({offset(), radius_});
}

}  // namespace engine
