/*
 * A collision hands the other object to touched(), which switches off the motor of hj if that
 * object is tagged "ground"; other tags and an unset hj change nothing.
 */
#include "game/world/hingeJoinMotoManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"

namespace game {

void hingeJoinMotoManager::onCollisionEnter(const engine::Collision2D& collision) {
    touched(collision.gameObject());
}

void hingeJoinMotoManager::touched(const engine::GameObject& other) {
    if (!other.compareTag("ground") || !hj) return;
    // Logged just while the motor runs, so repeated ground contacts add no lines.
    if (hj->useMotor())
        engine::Log::info("moving: motor of \"" + gameObject().name() + "\" stops on the ground");
    hj->setUseMotor(false);
}

}  // namespace game
