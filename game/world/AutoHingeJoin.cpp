/*
 * Fills an empty hinge from the trigger callback, with isConnected ending the search after the
 * first success.
 */
#include "game/world/AutoHingeJoin.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

void AutoHingeJoin::onTriggerStay(engine::Collider2D& other) {
    if (isConnected || !hj2d || hj2d->connectedBody()) return;
    engine::Rigidbody2D* body = other.attachedRigidbody();
    // A collider without a body is passed over, leaving the hinge free for a later contact.
    if (!body) return;
    hj2d->setConnectedBody(body);
    isConnected = true;
    engine::Log::info("moving: hinge \"" + gameObject().name() + "\" latches onto \"" +
                      body->gameObject().name() + "\"");
}

}  // namespace game
