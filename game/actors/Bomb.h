#pragma once
// A bomb (tagged "bomb"): lights its own fuse on its first frame and explodes when it burns down,
// pushing what is near, cracking blocks, breaking joints and shaking the camera; gone 0.2 s later.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "game/world/Flammable.h"

namespace game {

class Bomb : public engine::Behaviour, public Flammable {
public:
    engine::Ref<engine::ParticleSystem> fire;    // the burning fuse; may be unset
    engine::Ref<engine::GameObject> BomExpolor;  // explosion effect made at the blast
    float delayExplosion = 1;                    // fuse time (s)
    float radius = 0.3f;                         // radius searched for things in the blast
    float damage = 3;                            // falloff radius of the push; 3 or more cracks blocks
    int snakeIndex = 0;                          // camera shake preset
    bool canKillOnDrop = true;                   // touching this bomb may kill a balloon

    // Lights the fuse unless it is lit.
    void forceDestroy();
    // Restarts the fuse with no delay from any state before the blast: it explodes on the next frame.
    void forceDestroyNow();
    void setDelayExplosion(float seconds) { delayExplosion = seconds; }
    bool IsCanKillOnDrop() const { return canKillOnDrop; }
    bool IsActiveBom() const { return isACtiveBoom; }
    bool IsExploer() const { return isExploer; }
    // Times forceDestroyNow was asked for (diagnostics, tests).
    int detonations() const { return detonations_; }

    void start() override;
    // Fire lights the fuse; a bomb that has gone off burns away like debris.
    bool catchFire() override {
        if (isExploer) return false;
        forceDestroy();
        return true;
    }

    static void describe(engine::TypeInfo<Bomb>& t) {
        t.field("fire", &Bomb::fire)
            .field("BomExpolor", &Bomb::BomExpolor)
            .field("delayExplosion", &Bomb::delayExplosion)
            .field("radius", &Bomb::radius)
            .field("damage", &Bomb::damage)
            .field("snakeIndex", &Bomb::snakeIndex)
            .field("canKillOnDrop", &Bomb::canKillOnDrop);
        t.method("forceDestroy", &Bomb::forceDestroy)
            .method("forceDestroyNow", &Bomb::forceDestroyNow)
            .method("setDelayExplosion", &Bomb::setDelayExplosion);
    }

private:
    engine::Routine fuse();
    void explode();

    bool isACtiveBoom = false;
    bool isExploer = false;
    int detonations_ = 0;
};

}  // namespace game
