#pragma once
// An evil balloon: the enemy of a level. The root object is tagged "enemy", its body parts "enemy body".
// It dies from a hard enough contact (any contact with an arrow), from drifting past x = ±13, or when
// another actor calls forceDestroy. Each kill adds its strength to the player's experience.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Routine.h"
#include "game/world/Flammable.h"

namespace engine {
class Collider2D;
}

namespace game {

class BalloonEvil : public engine::Behaviour, public Flammable {
public:
    engine::Ref<engine::GameObject> effectPop;  // pop effect made at death; may be unset
    engine::Ref<engine::GameObject> DieFace;    // inactive face shown from death on; the effect appears on it
    engine::Ref<engine::GameObject> actionText;  // floating experience text with a child "Text"; may be unset
    int streng = 2;                              // impact force that kills, and the experience it gives
    engine::Ref<engine::Animator> animator;      // plays the dance; may be unset
    std::string animatorName;                    // the dance's state
    engine::Ref<engine::Rigidbody2D> body;       // kinematic while dancing
    bool dancing = false;                        // dance from the first frame

    // Kills the balloon; `trans` is whatever caused the death (accepted, not used). A dead balloon
    // stays dead and a second call does nothing.
    void forceDestroy(engine::Transform* trans);
    // Fire pops it as a kill would.
    bool catchFire() override {
        forceDestroy(&transform());
        return true;
    }
    bool IsKilled() const { return killed; }
    void playDancing();
    void stopDancing();
    // Removes the pop effect once it has risen.
    void dieEffectMoveEnd(engine::GameObject* effect);
    // Times a kill was asked for, the repeated calls on a dead balloon included (diagnostics, tests).
    int destroyRequests() const { return destroyRequests_; }

    // The contact rule with its inputs: the other body's object, the collider that touched and the
    // impact force (N·s).
    void hitBy(engine::GameObject& other, const engine::Collider2D& otherCollider, float impact);

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<BalloonEvil>& t) {
        t.field("effectPop", &BalloonEvil::effectPop)
            .field("DieFace", &BalloonEvil::DieFace)
            .field("actionText", &BalloonEvil::actionText)
            .field("streng", &BalloonEvil::streng)
            .field("animator", &BalloonEvil::animator)
            .field("animatorName", &BalloonEvil::animatorName)
            .field("body", &BalloonEvil::body)
            .field("dancing", &BalloonEvil::dancing);
        t.method("forceDestroy", &BalloonEvil::forceDestroy)
            .method("playDancing", &BalloonEvil::playDancing)
            .method("stopDancing", &BalloonEvil::stopDancing)
            .method("dieEffectMoveEnd", &BalloonEvil::dieEffectMoveEnd);
    }

private:
    engine::Routine showExperience();
    void popEffect();

    bool killed = false;
    int destroyRequests_ = 0;
};

}  // namespace game
