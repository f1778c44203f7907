/*
 * Pushes the cart along x on each update, while a bump starts one delayed reversal. The isVacham
 * flag marks that reversal as pending and holds off further bumps until it has run.
 */
#include "game/world/MoveWheel.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"

namespace game {

namespace {
constexpr float kTurnAfter = 0.1f;
}

void MoveWheel::start() {
    body = getComponent<engine::Rigidbody2D>();
    if (moveToLeft) speed = -speed;
}

void MoveWheel::update() {
    if (body) body->addForce({speed, 0});
}

void MoveWheel::onCollisionEnter(const engine::Collision2D& collision) { bumpedInto(collision.gameObject()); }

void MoveWheel::bumpedInto(const engine::GameObject& other) {
    // Contacts that arrive while a turn is pending are dropped; a second turn inside the 0.1 s
    // wait would flip the sign back.
    if (!smartRunning || isVacham || other.compareTag("ground")) return;
    if (other.name().find("rope") != std::string::npos) return;
    isVacham = true;
    if (gameObject().activeInHierarchy()) startCoroutine(turnBack());
}

engine::Routine MoveWheel::turnBack() {
    co_await engine::waitSeconds(kTurnAfter);
    isVacham = false;
    // The partner's speed is flipped directly, without its own bump rule or wait, so two wheels
    // pushing at 0.5 both go to -0.5 in the same step.
    if (wheelOther) wheelOther->speed = -wheelOther->speed;
    speed = -speed;
    engine::Log::info("moving: cart \"" + gameObject().name() + "\" turns back");
}

}  // namespace game
