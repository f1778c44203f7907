/*
 * Drives the rocket from aiming through flight to blast. update() cycles type until Shot() sets
 * isACtiveMove, which freezes the aim; the flight's end (moveComplete) or a contact (touched) then
 * starts the explode() coroutine. isACtiveBoom lets only the first of these set off a blast, and
 * type still names the launched path when explode() stops it.
 */
#include "game/actors/Rocket.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenAnimation.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/ExplosionPush.h"
#include "game/core/LevelClock.h"
#include "game/world/GlassItem.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kFuse = 0.5f;  // seconds from the trigger to the blast
}

void Rocket::describe(engine::TypeInfo<Rocket>& t) {
    t.field("BomExpolor", &Rocket::BomExpolor)
        .field("fire", &Rocket::fire)
        .field("path1", &Rocket::path1)
        .field("path2", &Rocket::path2)
        .field("path3", &Rocket::path3)
        .field("pos1", &Rocket::pos1)
        .field("pos2", &Rocket::pos2)
        .field("pos3", &Rocket::pos3)
        .field("tags", &Rocket::tags);
    t.method("Shot", &Rocket::Shot).method("moveComplete", &Rocket::moveComplete);
}

// Any number other than 1 or 2 gives the third path; marker() follows the same rule.
engine::PathTween* Rocket::path(int which) const {
    return which == 1 ? path1.get() : which == 2 ? path2.get() : path3.get();
}

engine::Transform* Rocket::marker(int which) const {
    return which == 1 ? pos1.get() : which == 2 ? pos2.get() : pos3.get();
}

void Rocket::hideMarkers() {
    for (int i = 1; i <= 3; ++i)
        if (engine::Transform* m = marker(i)) m->gameObject().setActive(false);
}

void Rocket::start() {
    hideMarkers();
    // No marker is shown yet: update() moves the aim on before showing one, so a draw of 1 shows
    // marker 2 first.
    type = engine::Random::range(1, 3);
}

void Rocket::update() {
    if (isACtiveMove || !LevelClock::reached(time)) return;
    time = LevelClock::wholeSeconds() + kAimSeconds;
    hideMarkers();
    // Steps 1 to 2, 2 to 3 and 3 back to 1.
    type = type % 3 + 1;
    if (engine::Transform* m = marker(type)) m->gameObject().setActive(true);
}

void Rocket::Shot() {
    isACtiveMove = true;
    if (fire) fire->play();
    if (engine::PathTween* flight = path(type)) flight->play();
    if (engine::Transform* m = marker(type))
        if (auto* anim = m->gameObject().getComponent<engine::TweenAnimation>()) anim->play();
    engine::Log::info("rocket: \"" + gameObject().name() + "\" launched on path " + std::to_string(type));
}

void Rocket::onCollisionEnter(const engine::Collision2D& collision) { touched(collision.gameObject()); }

// Being launched is not required, so a rocket still on its pad goes off by the same rule, after
// the same fuse as at a path's end.
void Rocket::touched(const GameObject& other) {
    if (isACtiveBoom) return;
    if (std::find(tags.begin(), tags.end(), other.tag()) == tags.end()) return;
    if (gameObject().activeInHierarchy()) startCoroutine(explode());
}

void Rocket::moveComplete() {
    hideMarkers();
    if (gameObject().activeInHierarchy()) startCoroutine(explode());
}

engine::Routine Rocket::explode() {
    if (isACtiveBoom) co_return;
    // Set before the wait, so a contact and a path end within the same half second give one blast.
    isACtiveBoom = true;
    co_await engine::waitSeconds(kFuse);
    engine::AudioManager::play("explosion");
    engine::Log::info("rocket: \"" + gameObject().name() + "\" explodes");
    engine::Vec3 at = transform().position();
    engine::Vec2 center{at.x, at.y};
    // Held as Refs because the effects on one hit may destroy a collider later in the list; the
    // loop skips those.
    std::vector<engine::Ref<engine::Collider2D>> hits;
    for (engine::Collider2D* c : engine::Physics2D::overlapCircleAll(center, kBlastRadius))
        hits.emplace_back(c);
    for (auto& hit : hits) {
        if (!hit) continue;
        GameObject& other = hit->gameObject();
        if (other.tag().find("Fx") != std::string::npos) continue;
        if (other.compareTag("enemy"))
            if (auto* balloon = other.getComponent<BalloonEvil>()) balloon->forceDestroy(&transform());
        ExplosionPush::pushFromOrigin(gameObject(), kPushRadius);
        // The search circle is much smaller than the falloff radius, so the push is still strong
        // at its edge: 1.7 units away gives 1000 × (1 − 1.7 / 9), about 811.
        if (auto* body = other.getComponent<engine::Rigidbody2D>())
            ExplosionPush::push(*body, center, kPushRadius);
        // Hinges are broken only on objects without a GlassItem; a block takes damage instead.
        if (auto* block = other.getComponent<GlassItem>()) block->takeDamage(kBlockDamage, nullptr);
        else
            for (auto* hinge : other.getComponents<engine::HingeJoint2D>()) hinge->setBreakForce(0);
    }
    if (fire && fire->isPlaying()) fire->stop();
    // After a contact the flight may still be running; it is ended before the body turns Dynamic,
    // so the path no longer moves the rocket while physics does.
    if (engine::PathTween* flight = path(type)) flight->kill();
    hideMarkers();
    if (auto* body = getComponent<engine::Rigidbody2D>()) body->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (BomExpolor) engine::instantiate(*BomExpolor, at, engine::Vec3{}, nullptr);
}

}  // namespace game
