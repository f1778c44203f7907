#pragma once
// A fire source or spark: burns wooden and glass blocks that stay in its trigger area, lights bombs,
// burns balloons, sheep and debris, is put out by ground, stone and metal, and throws volleys of sparks
// when a weapon hits it or on its own clock.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"

namespace engine {
class Collider2D;
}

namespace game {

class FireControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fireshot;        // spark template thrown in volleys
    engine::Ref<engine::ParticleSystem> fireEffect;  // the visible flame, stopped on removal
    engine::Ref<engine::Rigidbody2D> RB2D;           // frozen on removal
    bool CanShotFire = false;
    bool DestroyAfterCollision = false;  // gone once it set something alight or hit ground
    bool AutoShotFire = false;
    int SpeedAutoShotFire = 11;  // clock ticks between automatic volleys

    // Removes the fire (0.3 s later) when DestroyAfterCollision is set.
    void DestroyIt();
    // The automatic clock (advances one physics step per frame) and the volleys started so far.
    float clock() const { return time2; }
    int volleys() const { return volleys_; }

    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onTriggerEnter(engine::Collider2D& other) override;
    void onTriggerStay(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<FireControl>& t) {
        t.field("fireshot", &FireControl::fireshot)
            .field("fireEffect", &FireControl::fireEffect)
            .field("RB2D", &FireControl::RB2D)
            .field("CanShotFire", &FireControl::CanShotFire)
            .field("DestroyAfterCollision", &FireControl::DestroyAfterCollision)
            .field("AutoShotFire", &FireControl::AutoShotFire)
            .field("SpeedAutoShotFire", &FireControl::SpeedAutoShotFire);
        t.method("DestroyIt", &FireControl::DestroyIt);
    }

private:
    engine::Routine volley();
    engine::Routine pause();
    void throwSpark();
    void burn(engine::GameObject& other, int damage);
    void startVolley();

    bool fireShoting = false;
    bool waiting = false;
    int time = 3;
    float time2 = 1;
    int volleys_ = 0;
    bool removing_ = false;
};

}  // namespace game
