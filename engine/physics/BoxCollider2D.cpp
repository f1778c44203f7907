/*
 * Keeps a non-negative rectangle size and hands its half extents to the shared collider build;
 * setting an equal size does not trigger a rebuild.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::describe(TypeInfo<BoxCollider2D>& t) {
    t.base<Collider2D>().property("size", &BoxCollider2D::size, &BoxCollider2D::setSize);
}

void BoxCollider2D::setSize(Vec2 s) {
    s = {std::fabs(s.x), std::fabs(s.y)};
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider2D::buildGeometry(ColliderGeometry& out) const {
    out.boxes.push_back({offset(), size_ * 0.5f});
}

}  // namespace engine
