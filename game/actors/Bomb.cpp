/*
 * Runs a bomb from fuse to blast: both ways of lighting it start the fuse coroutine, which waits
 * delayExplosion and then calls explode. isACtiveBoom marks a lit fuse and isExploer a blast that
 * has begun; together they keep a bomb from going off twice. The blast collects the colliders
 * within its radius, treats each by its tag and components, then makes the effects and schedules
 * the bomb's removal.
 */
#include "game/actors/Bomb.h"

#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/kits/camera/CameraKit.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/ExplosionPush.h"
#include "game/world/GlassItem.h"

namespace game {

using engine::GameObject;

namespace {
constexpr int kBlockDamage = 4;
constexpr float kBlockDamageDelay = 0.5f;
constexpr float kCrackingDamage = 3;  // bombs at least this strong crack blocks
constexpr int kShatterPieces = 3;     // weaker bombs shatter blocks with more pieces than this
constexpr float kRemoveAfter = 0.2f;
}  // namespace

void Bomb::start() { forceDestroy(); }

void Bomb::forceDestroy() {
    if (isACtiveBoom || !gameObject().activeInHierarchy()) return;
    startCoroutine(fuse());
}

void Bomb::forceDestroyNow() {
    ++detonations_;
    if (isExploer || !gameObject().activeInHierarchy()) return;
    // The old fuse has to be stopped and isACtiveBoom cleared before the new one starts, or fuse
    // would return at its first check.
    stopAllCoroutines();
    delayExplosion = 0;
    isACtiveBoom = false;
    startCoroutine(fuse());
}

engine::Routine Bomb::fuse() {
    if (isACtiveBoom) co_return;
    if (fire && !fire->isPlaying()) fire->play();
    isACtiveBoom = true;
    engine::AudioManager::play("fire");
    co_await engine::waitSeconds(delayExplosion);
    explode();
}

void Bomb::explode() {
    // Set before anything is hit, so a forceDestroyNow that arrives during the blast only counts
    // and starts no second one.
    isExploer = true;
    engine::AudioManager::play("explosion");
    engine::Vec3 at = transform().position();
    engine::Vec2 center{at.x, at.y};
    // Held as Refs because handling one hit may destroy an object later in the list; the loop then
    // skips it.
    std::vector<engine::Ref<engine::Collider2D>> hits;
    for (engine::Collider2D* c : engine::Physics2D::overlapCircleAll(center, radius)) hits.emplace_back(c);
    for (auto& hit : hits) {
        if (!hit) continue;
        GameObject& other = hit->gameObject();
        if (other.tag().find("Fx") != std::string::npos) continue;
        if (other.compareTag("PieceSlice"))
            if (auto* shape = other.getComponent<engine::PolygonCollider2D>()) shape->setEnabled(false);
        if (auto* body = other.getComponent<engine::Rigidbody2D>())
            ExplosionPush::push(*body, center, damage);
        if (auto* block = other.getComponent<GlassItem>()) {
            // With the default damage of 3 a block is asked to take 4 after 0.5 s. With damage 2
            // it crashes only if MaxCrashPicece is 4 or more.
            if (damage >= kCrackingDamage) {
                ExplosionPush::pushFromOrigin(gameObject(), damage);
                block->takeDamage(kBlockDamage, kBlockDamageDelay);
            } else if (block->MaxCrashPicece > kShatterPieces) {
                block->onCrash(nullptr);
            }
        } else if (!other.compareTag("enemy") && !other.compareTag("enemy body")) {
            for (auto* hinge : other.getComponents<engine::HingeJoint2D>()) hinge->setBreakForce(0);
        }
    }
    ExplosionPush::pushFromOrigin(gameObject(), damage);
    if (BomExpolor) engine::instantiate(*BomExpolor, at, engine::Vec3{}, nullptr);
    if (fire) fire->stop();
    if (auto* body = getComponent<engine::Rigidbody2D>(); body && !body->isDynamic())
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
    // An index outside the presets, such as -1, gives no shake.
    if (auto* kit = engine::kits::CameraKit::instance();
        kit && snakeIndex >= 0 && snakeIndex < int(kit->shakePresets.size()))
        kit->shake(snakeIndex);
    engine::destroy(&gameObject(), kRemoveAfter);
}

}  // namespace game
