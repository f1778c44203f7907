/*
 * Lets a rope segment find its rope, its block and its own joints, and cut itself loose by
 * disabling and destroying those joints. Destruction is deferred, so the joint lookups skip joints
 * already marked for it.
 */
#include "engine/kits/rope/Node2D.h"

#include "engine/kits/rope/Rope2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Joint2D.h"

namespace engine::kits {

Rope2D* Node2D::rope() const { return gameObject().getComponentInParent<Rope2D>(); }

RopeSegmentBlock* Node2D::segmentBlock() const { return getComponent<RopeSegmentBlock>(); }

HingeJoint2D* Node2D::hingeJoint() const {
    // Without the check for pending destruction, a segment cut earlier this frame would still
    // report its hinge.
    for (auto* j : gameObject().getComponents<HingeJoint2D>())
        if (!j->isDestroyRequested()) return j;
    return nullptr;
}

DistanceJoint2D* Node2D::distanceJoint() const {
    for (auto* j : gameObject().getComponents<DistanceJoint2D>())
        if (!j->isDestroyRequested()) return j;
    return nullptr;
}

void Node2D::cut() {
    cut_ = true;
    // Disabled first so the joints stop holding in this very step; removed at the end of the frame.
    for (auto* j : gameObject().getComponents<Joint2D>()) {
        // A second cut() in the same frame finds the joints already marked and leaves them alone.
        if (j->isDestroyRequested()) continue;
        j->setEnabled(false);
        engine::destroy(j);
    }
}

void Node2D::awake() {
    if (gameObject().compareTag("PieceSlice")) engine::destroy(this);
}

}  // namespace engine::kits
