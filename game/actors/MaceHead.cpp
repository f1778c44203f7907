/*
 * Turns contacts of the ball into game effects. fixedUpdate keeps speed_ current from the change
 * in position, hitStrength combines it with the contact's impulse, and onCollisionEnter drops weak
 * hits before choosing the effect by the other object's tag. lastHit_ limits how often one block
 * cracks.
 */
#include "game/actors/MaceHead.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Time.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/Bomb.h"
#include "game/core/Sevice.h"
#include "game/world/ChestManager.h"
#include "game/world/GlassItem.h"
#include "game/world/TreasureManager.h"

namespace game {

namespace {
bool isBlock(const engine::GameObject& go) {
    for (const char* tag : {"Wooden", "stone", "Metal", "Glass"})
        if (go.compareTag(tag)) return true;
    return false;
}
}  // namespace

void MaceHead::fixedUpdate() {
    // The chain drags the ball along by moving it rather than by speeding it up, so the contact's own
    // impulse says little about a swing; the ball's momentum over the last step says how hard it comes.
    engine::Vec3 p = transform().position();
    float dt = engine::Time::fixedDeltaTime();
    // The first step has no earlier position to compare with, so speed_ stays 0 until the second.
    if (hasLast_ && dt > 0) speed_ = std::hypot(p.x - last_.x, p.y - last_.y) / dt;
    last_ = p;
    hasLast_ = true;
}

// The larger of the two measures counts, not their sum: a mass of 2 at speed 1 gives 2, enough for
// the default minImpact of 1.5 even with a tiny impulse. Without a body only the impulse counts.
float MaceHead::hitStrength(const engine::Collision2D& collision) const {
    auto* body = getComponent<engine::Rigidbody2D>();
    float momentum = body ? body->mass() * speed_ : 0;
    return std::max(Sevice::ImpactForce(collision), momentum);
}

void MaceHead::onCollisionEnter(const engine::Collision2D& collision) {
    engine::GameObject* other = &collision.gameObject();
    if (other->compareTag("ground") || other->compareTag("Player")) return;
    if (hitStrength(collision) < minImpact) return;
    // Count, sound and effect come with every hard hit, even on a block still within its rehit
    // time.
    ++hits_;
    engine::AudioManager::play("hammer1");
    if (effect) engine::instantiate(*effect, transform().position(), engine::Vec3{}, nullptr);
    if (other->compareTag("enemy body")) {
        if (engine::Transform* parent = other->transform().parent())
            if (auto* balloon = parent->gameObject().getComponent<BalloonEvil>())
                balloon->forceDestroy(&transform());
        return;
    }
    if (other->compareTag("Chest")) {
        if (auto* t = other->getComponent<TreasureManager>()) t->CollectChest();
        if (auto* c = other->getComponent<ChestManager>()) c->CollectChest();
        return;
    }
    if (other->compareTag("bomb")) {
        if (auto* bomb = other->getComponent<Bomb>()) bomb->forceDestroy();
        return;
    }
    if (!isBlock(*other)) return;
    auto* block = other->getComponent<GlassItem>();
    if (!block) return;
    double now = engine::Time::timeSinceLevelLoad();
    // A block's first hit is stored and cracks it at once. With 0.3 s, after a crack at 1.0 a hit
    // at 1.2 is ignored and leaves the stored time alone, so one at 1.35 cracks again.
    auto [it, fresh] = lastHit_.try_emplace(other->instanceId(), now);
    if (!fresh && now - it->second < rehitSeconds) return;
    it->second = now;
    block->takeDamage(1, static_cast<const engine::Collision2D*>(nullptr));
}

}  // namespace game
