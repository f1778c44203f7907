/*
 * Passes a rope node's contacts through the hit rule and the snap kept in NodeRopeManager, so both
 * kinds of segment break alike.
 */
#include "game/world/Node2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "game/core/Sevice.h"
#include "game/world/NodeRopeManager.h"

namespace game {

void Node2D::forceCrash() { NodeRopeManager::snapSegment(gameObject()); }

void Node2D::onCollisionEnter(const engine::Collision2D& collision) {
    // A snap marks this node for removal, and a node so marked must not start another one.
    if (isDestroyRequested()) return;
    if (NodeRopeManager::snapsOn(collision.gameObject(), Sevice::ImpactForce(collision))) forceCrash();
}

}  // namespace game
