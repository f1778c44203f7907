#pragma once
// Rope2D: builds a rope as a chain of segment objects between two points — each segment a body with its
// own collider, joined to the one before by a hinge and/or a distance joint, carrying a Node2D and a
// RopeSegmentBlock. Segments of one rope never collide with each other (they share a negative collision
// group); they collide with everything else.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class GameObject;
class Transform;
class Rigidbody2D;
}  // namespace engine

namespace engine::kits {

class Node2D;

class Rope2D : public Behaviour {
public:
    // Ends of the rope: a transform when set, else the point (in the rope object's local space).
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vec2 startPoint{0, 0};
    Vec2 endPoint{0, -2};
    // Whether each end hangs on its transform's body (or on the world when it has none). An end that is
    // not attached is free.
    bool attachStart = true;
    bool attachEnd = false;
    // The segment template (a prefab, "@res/path"); its length along its local x axis should be
    // segmentLength. Without one, a plain box segment of segmentLength × thickness is made.
    Ref<GameObject> segmentPrefab;
    float segmentLength = 0.25f;
    float thickness = 0.08f;
    float segmentMass = 0.1f;  // used for segments whose prefab has no body
    bool useHinge = true;
    bool useDistance = false;
    // Builds when the rope wakes up; otherwise call build().
    bool buildOnAwake = true;

    // Makes the node put on a segment whose prefab carries none. The game sets it to its own node type.
    static inline std::function<Node2D&(GameObject&)> nodeFactory;

    // Removes any segments and builds the chain from the current ends. Segments become children of the
    // rope object, named "Segment <i>" from the start.
    void build();
    // The live segments, start first (destroyed ones drop out).
    std::vector<GameObject*> segments() const;
    // The collision group all of this rope's colliders share (negative).
    int collisionGroup() const { return group_; }

    static void describe(TypeInfo<Rope2D>& t);
    void awake() override;

private:
    Vec2 worldEnd(const Ref<Transform>& t, Vec2 point) const;
    Rigidbody2D* bodyOf(const Ref<Transform>& t) const;
    GameObject& makeSegment(int index, Vec2 center, float angleDeg);

    std::vector<Ref<GameObject>> segments_;
    int group_ = 0;
};

}  // namespace engine::kits
