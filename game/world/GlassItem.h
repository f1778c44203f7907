#pragma once
// A block of any material (tag "Wooden", "stone", "Metal" or "Glass"): counts a damage level down from 4
// (intact) to 0 with a cracked look for each level, then breaks into pieces through the slicing kit.
// Pieces carry a copy of this component but no sprite display: on them it drops its sound and ignores
// all damage, and with pieceFadeAfter set they fade out and go that long after the break.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class GroupBox;
class AudioShot;

// Tagged as a block material: "Wooden", "stone", "Metal" or "Glass".
bool isBlockMaterial(const engine::GameObject& go);

class GlassItem : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> lv4, lv3, lv2, lv1;  // looks at damage levels 4 (intact) to 1
    bool isBullet = false;                           // a stone fired as ammunition (mass from "UFOStone")
    engine::Ref<engine::GameObject> effectMove;      // trail whose particles stop 2 s after a contact
    int MaxCrashPicece = 3;                          // pieces the block breaks into
    bool ReleaseChildOnCrash = true;                 // on breaking: children fall free (else they go too)
    engine::Ref<engine::GameObject> hitEffect;       // made where the block is each time it takes damage
    // Seconds after the break at which each piece fades out (over half a second) and goes; 0: pieces stay.
    // No weapon breaks a piece, so debris wedged where the weapon cannot push it would stay for good.
    float pieceFadeAfter = 0;

    // Takes `dame` levels now; `collision` is not consulted. Nothing on a piece.
    void takeDamage(int dame, const engine::Collision2D* collision);
    // Takes `dame` levels after `timeDelay` seconds (a routine on this block).
    void takeDamage(int dame, float timeDelay);
    engine::Routine RuntakeDamage(int dame, float timeDelay);
    // Breaks the block into pieces now, whatever its level; `collision` is not consulted.
    void onCrash(const engine::Collision2D* collision);
    bool IsKilled() const { return isKilled; }
    void setIsKilled(bool on) { isKilled = on; }

    int level() const { return level_; }
    bool canActtack() const { return canActtack_; }
    bool isCrash() const { return isCrash_; }
    // Damage asked for so far, on pieces too (diagnostics, tests).
    int damageTaken() const { return damageTaken_; }

    void start() override;
    void update() override;
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    // The arrow rule of a contact, given the tag of the collider that touched.
    void hitByCollider(const engine::GameObject& colliderObject);

    static void describe(engine::TypeInfo<GlassItem>& t) {
        t.field("lv4", &GlassItem::lv4)
            .field("lv3", &GlassItem::lv3)
            .field("lv2", &GlassItem::lv2)
            .field("lv1", &GlassItem::lv1)
            .field("isBullet", &GlassItem::isBullet)
            .field("effectMove", &GlassItem::effectMove)
            .field("hitEffect", &GlassItem::hitEffect)
            .field("pieceFadeAfter", &GlassItem::pieceFadeAfter)
            .field("MaxCrashPicece", &GlassItem::MaxCrashPicece)
            .field("ReleaseChildOnCrash", &GlassItem::ReleaseChildOnCrash);
    }

private:
    engine::Routine reopenGate();
    engine::Routine stopTrail();
    engine::Routine fadeAway();
    void lookUp();

    int level_ = 4;
    bool canActtack_ = true;
    bool isCrash_ = false;
    bool isKilled = false;
    bool lookedUp_ = false;
    engine::Ref<GroupBox> groupBox;
    engine::Ref<engine::SpriteRenderer> spriteRenderer_;
    engine::Ref<AudioShot> audioShot;
    int damageTaken_ = 0;
};

}  // namespace game
