/*
 * Wears a block down and breaks it. Arrow contacts arrive through onCollisionEnter() and delayed
 * damage through a routine; both end in the same takeDamage(), which lowers `level_`, swaps the
 * sprite and, at 0, calls onCrash() on this block or on its group. onCrash() frees the block from
 * what holds or drives it and hands it to the slicer. Without a sprite renderer the component is a
 * piece, which only fades out, if asked to, or falls out of the world.
 */
#include "game/world/GlassItem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "game/core/Progress.h"
#include "game/world/AudioShot.h"
#include "game/world/Funstions.h"
#include "game/world/GroupBox.h"

namespace game {

using engine::GameObject;

namespace {
// Every damage shuts the arrow gate and reopens it this long after; a damage while it is shut does not
// push the opening back (the first timer opens it).
constexpr float kGateSeconds = 0.5f;
constexpr float kTrailSeconds = 2;    // the flight trail stops this long after a contact
constexpr float kFallOutHeight = -5;  // blocks below this height are removed
constexpr float kPieceFadeSeconds = 0.5f;
constexpr float kBulletBaseMass = 5, kBulletMassPerLevel = 0.1f, kBulletMaxMass = 15;
const std::string kKeyStoneLevel = "UFOStone";

void disableBehaviour(engine::Behaviour* b) {
    if (b && b->enabled()) b->setEnabled(false);
}
}  // namespace

bool isBlockMaterial(const GameObject& go) {
    return go.compareTag("Wooden") || go.compareTag("stone") || go.compareTag("Metal") ||
           go.compareTag("Glass");
}

// Runs on first need, since a hit may come before start(). The result stays even when nothing is
// found, so a component added later goes unseen.
void GlassItem::lookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    spriteRenderer_ = getComponent<engine::SpriteRenderer>();
    groupBox = getComponent<GroupBox>();
}

void GlassItem::start() {
    lookUp();
    if (!spriteRenderer_) {
        // A piece: it keeps no sound and takes no damage.
        if (auto* sound = getComponent<AudioShot>()) engine::destroy(sound);
        if (pieceFadeAfter > 0) startCoroutine(fadeAway());
        return;
    }
    audioShot = getComponent<AudioShot>();
    engine::Sprite* look = spriteRenderer_->sprite.get();
    // The starting level is read from the sprite by identity, highest first, so a sprite used for
    // both lv4 and lv3 counts as 4. The test of `look` keeps an absent sprite from matching an
    // unset level.
    if (look && look == lv4.get()) level_ = 4;
    else if (look && look == lv3.get()) level_ = 3;
    else if (look && look == lv2.get()) level_ = 2;
    else if (look && look == lv1.get()) level_ = 1;
    else {
        engine::Log::warning("Wrong Config : " + gameObject().name());
        level_ = 4;
    }
    if (isBullet) {
        // Level 20 gives 5 + 0.1 * 20 = 7; from level 100 on the mass stays at 15.
        int stoneLevel = Progress::loadInt(kKeyStoneLevel, 0);
        if (auto* body = getComponent<engine::Rigidbody2D>())
            body->setMass(
                std::min(kBulletBaseMass + kBulletMassPerLevel * float(stoneLevel), kBulletMaxMass));
    }
}

void GlassItem::update() {
    if (transform().position().y < kFallOutHeight) engine::destroy(&gameObject());
}

void GlassItem::onDestroy() {
    // Also covers blocks that go without onCrash(), such as one that drops below the height limit:
    // flame and smoke are its children and would go with it.
    if (Funstions* f = Funstions::find()) f->DetachFireAndSmoke(&gameObject());
}

void GlassItem::onCollisionEnter(const engine::Collision2D& collision) {
    hitByCollider(collision.collider().gameObject());
}

void GlassItem::hitByCollider(const GameObject& colliderObject) {
    if (effectMove && gameObject().activeInHierarchy()) startCoroutine(stopTrail());
    lookUp();
    if (!isCrash_ && spriteRenderer_ && canActtack_ && level_ >= 1 && colliderObject.compareTag("arrow"))
        takeDamage(1, static_cast<const engine::Collision2D*>(nullptr));
}

engine::Routine GlassItem::fadeAway() {
    co_await engine::waitSeconds(pieceFadeAfter);
    // Physics-only debris has no look to fade; it goes at the same moment.
    auto* look = getComponent<engine::PieceRenderer>();
    // Each step scales the colour saved here, not the current one, so the fade is linear: with
    // 0.25 s left the alpha is half of the original.
    const engine::Color from = look ? look->color() : engine::Color::white();
    for (float left = kPieceFadeSeconds; left > 0; left -= engine::Time::deltaTime()) {
        if (look) look->setColor({from.r, from.g, from.b, from.a * left / kPieceFadeSeconds});
        co_await engine::nextFrame();
    }
    engine::destroy(&gameObject());
}

engine::Routine GlassItem::stopTrail() {
    co_await engine::waitSeconds(kTrailSeconds);
    if (!effectMove) co_return;
    if (auto* particles = effectMove->getComponent<engine::ParticleSystem>()) particles->stop();
}

void GlassItem::takeDamage(int dame, const engine::Collision2D*) {
    damageTaken_ += dame;
    lookUp();
    if (!spriteRenderer_) return;
    if (audioShot) audioShot->PlayShot();
    if (hitEffect) engine::instantiate(*hitEffect, transform().position(), engine::Vec3{}, nullptr);
    // The gate holds back arrows in hitByCollider(); damage asked for directly lands even while it
    // is shut.
    canActtack_ = false;
    level_ -= dame;
    if (gameObject().activeInHierarchy()) startCoroutine(reopenGate());
    // From 4, a `dame` of 1 leaves 3 and shows lv3, while 4 leaves 0 and breaks the block.
    if (level_ >= 1 && level_ <= 3) {
        const engine::Ref<engine::Sprite>& look = level_ == 3 ? lv3 : level_ == 2 ? lv2 : lv1;
        spriteRenderer_->sprite = look;
    } else if (level_ <= 0 && level_ >= -5) {
        // Raised before the break, so fire that checks IsKilled() leaves this block alone.
        isKilled = true;
        // With a filled group the listed blocks break, and this one only if it is in its own list.
        if (groupBox && !groupBox->MainItems().empty()) {
            // Copy first: breaking a listed block may change the scene the list points into.
            std::vector<engine::Ref<GameObject>> items = groupBox->MainItems();
            engine::Log::info("block: group of \"" + gameObject().name() + "\" breaks together");
            for (auto& item : items)
                if (item)
                    if (auto* block = item->getComponent<GlassItem>()) block->onCrash(nullptr);
        } else {
            onCrash(nullptr);
        }
    }
}

void GlassItem::takeDamage(int dame, float timeDelay) {
    // An inactive block takes no delayed damage: the request is dropped.
    if (gameObject().activeInHierarchy()) startCoroutine(RuntakeDamage(dame, timeDelay));
}

engine::Routine GlassItem::RuntakeDamage(int dame, float timeDelay) {
    co_await engine::waitSeconds(timeDelay);
    takeDamage(dame, static_cast<const engine::Collision2D*>(nullptr));
}

engine::Routine GlassItem::reopenGate() {
    co_await engine::waitSeconds(kGateSeconds);
    canActtack_ = true;
}

void GlassItem::onCrash(const engine::Collision2D*) {
    auto* slicer = getComponent<engine::kits::Sliceable2D>();
    if (!slicer || !slicer->enabled()) return;
    if (auto* tween = getComponent<engine::TweenAnimation>()) tween->kill();
    if (auto* body = getComponent<engine::Rigidbody2D>(); body && !body->isDynamic())
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
    disableBehaviour(getComponent<engine::FixedJoint2D>());
    disableBehaviour(getComponent<engine::HingeJoint2D>());
    // Traps and moving wheels are reached by name: they live with the mechanisms.
    for (const char* typeName : {"HammerTrap", "MoveWheel"})
        if (engine::TypeRegistry::find(typeName))
            disableBehaviour(dynamic_cast<engine::Behaviour*>(gameObject().getComponent(typeName)));
    isCrash_ = true;
    // Must come before the children are dealt with: with ReleaseChildOnCrash off, flame and smoke
    // still attached would be destroyed along with them.
    if (Funstions* f = Funstions::find()) f->DetachFireAndSmoke(&gameObject());
    std::vector<engine::Transform*> children;
    for (int i = 0; i < transform().childCount(); ++i) children.push_back(transform().child(i));
    for (engine::Transform* child : children) {
        if (ReleaseChildOnCrash) child->setParent(nullptr, true);
        else engine::destroy(&child->gameObject());
    }
    // This setting is shared between blocks, so it is written right before each explode().
    engine::kits::Slicer2D::explosionPieces = MaxCrashPicece;
    // takeDamage() may have changed the sprite, so a block with a lv2 look has the slicer read it
    // again before the cut.
    if (lv2) slicer->rereadSprite();
    slicer->explode();
}

}  // namespace game
