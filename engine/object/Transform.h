#pragma once
// Transform: position, rotation (Euler angles in degrees; 2D drawing and physics use z) and scale of an
// object, and its place in the hierarchy. Positions are in world units.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace engine {

class GameObject;

class Transform final : public Component {
public:
    // World-space position; setting it keeps the parent and changes the local position.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    // World Euler angles in degrees (the sum of the local angles up the hierarchy).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    // Product of the local scales up the hierarchy.
    Vec3 lossyScale() const;

    // Unit vectors of the object's x and y axes in world space.
    Vec2 right() const;
    Vec2 up() const;
    // Local point → world point and back (scale, rotation and position of the whole chain).
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Local direction → world direction (rotation only).
    Vec2 transformDirection(Vec2 local) const;
    void translate(Vec3 delta) { setPosition(position() + delta); }
    // Adds to the local Euler angles (degrees).
    void rotate(Vec3 eulerDelta) { setLocalEulerAngles(localEuler_ + eulerDelta); }

    // Hierarchy. The parent is null for a scene root.
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: to the scene root). With worldPositionStays the world
    // pose is kept, else the local values are. Parenting under a descendant is refused.
    void setParent(Transform* parent, bool worldPositionStays = true);
    // Moves every child to the scene root, keeping world poses.
    void detachChildren();
    int childCount() const { return int(children_.size()); }
    // The i-th child in order; null when out of range.
    Transform* child(int i) const;
    // A descendant by name or by a path "A/B/C" of child names (inactive objects included).
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(childCount() - 1); }
    bool isChildOf(const Transform& other) const;
    Transform& root();

    // Counts changes to this transform's world pose (for caches such as physics bodies).
    uint64_t version() const { return version_; }

private:
    friend struct detail::ObjectAccess;
    struct Affine {
        float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    };
    Affine worldMatrix() const;
    float worldZ() const;
    void touch();
    // Takes `child` out of the children (null when it is not one).
    std::unique_ptr<GameObject> takeChild(GameObject& child);

    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    // Children are owned here, in order.
    std::vector<std::unique_ptr<GameObject>> children_;
    uint64_t version_ = 0;
};

}  // namespace engine
