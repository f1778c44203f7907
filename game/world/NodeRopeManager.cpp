#include "game/world/NodeRopeManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/kits/rope/Node2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Joint2D.h"
#include "game/core/Sevice.h"
#include "game/world/FireStone.h"

namespace game {

namespace {
constexpr float kSnapImpact = 1;  // N·s that snap a segment
constexpr int kSnapPieces = 2;

template <class J>
void removeJoint(engine::GameObject& go) {
    for (auto* j : go.getComponents<J>()) {
        if (j->isDestroyRequested()) continue;
        j->setEnabled(false);
        engine::destroy(j);
        return;
    }
}
}  // namespace

void NodeRopeManager::start() {
    if (compareTag("PieceSlice")) engine::destroy(this);
}

bool NodeRopeManager::snapsOn(const engine::GameObject& other, float impact) {
    return !other.getComponent<FireStone>() && impact >= kSnapImpact;
}

void NodeRopeManager::onCollisionEnter(const engine::Collision2D& collision) {
    if (isDestroyRequested()) return;
    if (snapsOn(collision.gameObject(), Sevice::ImpactForce(collision))) forceCrash();
}

void NodeRopeManager::snapSegment(engine::GameObject& segment) {
    if (segment.isDestroyRequested()) return;
    engine::AudioManager::play("woodhit");
    const engine::Transform* rope = segment.transform().parent();
    engine::Log::debug("rope: a segment of \"" + (rope ? rope->gameObject().name() : segment.name()) +
                       "\" snaps");
    removeJoint<engine::HingeJoint2D>(segment);
    removeJoint<engine::DistanceJoint2D>(segment);
    // The rope components are marked for removal before the cut, so the pieces do not copy them; the
    // kit then announces the block's death and removes the segment after the pieces are made (the kit
    // cuts nothing that is already on its way out).
    auto* block = segment.getComponent<engine::kits::RopeSegmentBlock>();
    if (block) engine::destroy(block);
    for (auto* node : segment.getComponents<engine::kits::Node2D>()) engine::destroy(node);
    for (auto* manager : segment.getComponents<NodeRopeManager>()) engine::destroy(manager);
    engine::kits::Slicer2D::explosionPieces = kSnapPieces;
    if (auto* slicer = segment.getComponent<engine::kits::Sliceable2D>()) slicer->explode();
    if (block) block->destroy();
}

}  // namespace game
