#include "game/actors/SawBullet.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/actors/Bomb.h"
#include "game/actors/Sheep.h"
#include "game/world/GlassItem.h"

namespace game {

namespace {
constexpr float kEffectEvery = 0.1f;  // level seconds between two hit effects
}

void SawBullet::start() { time = float(engine::Time::timeSinceLevelLoad()); }

void SawBullet::update() {
    if (engine::Time::timeSinceLevelLoad() < time) return;
    isCanEffect = true;
    time += kEffectEvery;
}

// The first step of a contact grinds as every later one does.
void SawBullet::onCollisionEnter(const engine::Collision2D& collision) { grind(collision); }
void SawBullet::onCollisionStay(const engine::Collision2D& collision) { grind(collision); }

void SawBullet::grind(const engine::Collision2D& collision) {
    engine::GameObject& other = collision.gameObject();
    if (other.compareTag("ground") || other.getComponent<SawBullet>()) return;
    engine::AudioManager::play("blade");
    // The effect's turn also paces the chipping of blocks, so a saw resting on a block does not grind it
    // away within a frame.
    const bool turn = isCanEffect;
    if (turn) {
        isCanEffect = false;
        if (effect) engine::instantiate(*effect, other.transform().position(), engine::Vec3{}, nullptr);
    }
    if (other.compareTag("PieceSlice")) {
        // A third of the pieces it touches fall through.
        if (engine::Random::range(0, 2) == 0)
            if (auto* shape = other.getComponent<engine::PolygonCollider2D>()) shape->setEnabled(false);
    } else if (other.compareTag("rope")) {
        if (auto* hinge = other.getComponent<engine::HingeJoint2D>()) engine::destroy(hinge);
    } else if (other.compareTag("sheep")) {
        if (auto* sheep = other.getComponent<Sheep>(); sheep && !sheep->ISDie())
            sheep->forceDieBy(&gameObject(), cause);
    } else if (other.compareTag("bomb")) {
        if (auto* bomb = other.getComponent<Bomb>()) bomb->forceDestroyNow();
    } else if (turn && cutsBlocks && isBlockMaterial(other)) {
        if (auto* block = other.getComponent<GlassItem>()) block->takeDamage(1, nullptr);
    }
}

void SawBullet::moveComplete() {
    // A kit-wide setting: it stays in force for later explosions of anything.
    engine::kits::Slicer2D::explosionPieces = kExplosionPieces;
    auto* sliceable = getComponent<engine::kits::Sliceable2D>();
    if (!sliceable) {
        engine::Log::warning("weapon: flying saw \"" + gameObject().name() +
                             "\" has no Sliceable2D to break into pieces");
        return;
    }
    sliceable->explode();
}

}  // namespace game
