/*
 * Runs the bomb's flight and decides which hits end it. start reads the hero's position once and
 * gives the flight and the marker the same end point, so later moves of the hero change nothing.
 * Contacts pass through hitBy, which acts on none of them until armContacts has set
 * isActiveCollision. killMove ends the flight after a hit and also runs from onDestroy, so the
 * marker does not outlive the bomb.
 */
#include "game/actors/SmartBomb.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kEndOffsetX = 0.5f;  // the flight ends this far right of the hero
constexpr float kFlightSpeed = 1;    // units per second
constexpr double kArmSeconds = 0.4;  // contacts count this long after the first one
}  // namespace

void SmartBomb::start() {
    GameObject* hero = GameObject::find("hero");
    if (!hero) return;
    engine::Vec3 end = hero->transform().position();
    end.x += kEndOffsetX;
    engine::Vec3 from = transform().position();
    // Only x and y count. A bomb at (0, 4) and a hero at (2.5, 0) give the end (3, 0), a distance
    // of 5 and so a flight of 5 s.
    float distance = std::hypot(end.x - from.x, end.y - from.y);
    engine::Log::info("bomb: smart bomb \"" + gameObject().name() + "\" flies at \"hero\"");
    if (targetMovePreb) targetMove = &engine::instantiate(*targetMovePreb, end, engine::Vec3{}, nullptr);
    tweenMove = engine::tween::move(transform(), end, distance / kFlightSpeed).ease(engine::Ease::Linear);
}

void SmartBomb::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(collision.gameObject(), collision.collider().gameObject());
}

void SmartBomb::hitBy(GameObject& other, const GameObject& colliderObject) {
    // The contact that starts the wait has no other effect. More contacts during it start further
    // waits, and the first to finish sets the flag.
    if (!isActiveCollision) {
        if (gameObject().activeInHierarchy()) startCoroutine(armContacts());
        return;
    }
    if (colliderObject.compareTag("ground")) return;
    if (!other.compareTag("arrow") && !other.compareTag("heavyhammer")) return;
    // The tween stops before the body turns dynamic, so that the two do not both move the bomb.
    killMove();
    if (auto* body = getComponent<engine::Rigidbody2D>()) body->setBodyType(engine::RigidbodyType2D::Dynamic);
}

engine::Routine SmartBomb::armContacts() {
    co_await engine::waitSeconds(kArmSeconds);
    isActiveCollision = true;
}

void SmartBomb::killMove() {
    tweenMove.kill();
    if (tweenRotate) tweenRotate->kill();
    if (targetMove) engine::destroy(targetMove.get());
}

}  // namespace game
