#pragma once
// A circle collider: `radius` in the object's local units (the larger axis of the lossy scale applies).
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<CircleCollider2D>& t);
    float radius() const { return radius_; }
    void setRadius(float r);
    void buildGeometry(ColliderGeometry& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
