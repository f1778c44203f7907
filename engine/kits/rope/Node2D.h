#pragma once
// Node2D: the rope kit's segment node, on every segment a Rope2D builds. It knows its rope (a Rope2D on
// an ancestor) and cuts the rope at itself.
//
// The game's own rope node (with its snapping on hard contacts) derives from this class and keeps the
// content name "Node2D": the kit's class is never registered for content by the engine, and Rope2D asks
// Rope2D::nodeFactory for the node it puts on a segment (the game sets it), unless the segment prefab
// already carries a node. A derived class describes its own fields and leaves out base<Node2D>().
#include "engine/object/Component.h"

namespace engine {
class HingeJoint2D;
class DistanceJoint2D;
}  // namespace engine

namespace engine::kits {

class Rope2D;
class RopeSegmentBlock;

class Node2D : public Behaviour {
public:
    // The rope this segment belongs to, or null when it hangs under none.
    Rope2D* rope() const;
    // The segment's damageable block, or null.
    RopeSegmentBlock* segmentBlock() const;
    // The joints that hold this segment to the one before it (or to the rope's start); null when absent.
    HingeJoint2D* hingeJoint() const;
    DistanceJoint2D* distanceJoint() const;
    // Cuts the rope here: the segment's joints are disabled at once and removed, so the part below falls.
    // Safe to call twice.
    virtual void cut();
    bool isCut() const { return cut_; }

    // A piece cut from a broken segment is never a rope node: the node removes itself from objects tagged
    // "PieceSlice".
    void awake() override;

private:
    bool cut_ = false;
};

}  // namespace engine::kits
