#pragma once
// A rectangle collider: `size` in the object's local units around `offset`.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<BoxCollider2D>& t);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    void buildGeometry(ColliderGeometry& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
