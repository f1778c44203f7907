#pragma once
// A sheep: flinches at contacts (the bump reaction) and dies only through forceDie, which ends the run.
// A dead sheep stays where it fell until the next run starts ("StartGame", the results panel's Retry):
// then it is taken away, so the last run's dead do not plug the drain of the next. The object is tagged
// "sheep".
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "game/core/MyEvent.h"

namespace game {

class Sheep : public engine::Behaviour {
public:
    bool canDie = true;                            // false: forceDie does nothing
    engine::Ref<engine::SkeletonAnimation> spine;  // the animated skeleton; may be unset
    engine::Ref<engine::GameObject> dieEffect;     // template created at death; may be unset
    engine::Ref<engine::GameObject> dieFace;       // inactive face shown from death on; may be unset
    engine::Ref<engine::Transform> centerPos;      // where the death effect appears (own position if unset)
    bool isAllowGroundHit = false;                 // contacts with "ground" start a bump reaction

    // Kills the sheep: "sheep die", "StopGame", the death effect and face. Nothing on a dead sheep or
    // when canDie is false.
    void forceDie();
    // forceDie, remembering what killed the sheep and why, as the string-table id the results panel shows
    // ("results.cause.saw"). The first cause of a death stands.
    void forceDieBy(engine::GameObject* killer, const std::string& cause);
    bool ISDie() const { return isDie; }
    // What killed the sheep (null when it died of something unnamed or the killer is gone) and the id of
    // the text that tells it; both empty while the sheep lives.
    engine::GameObject* killer() const { return killer_.get(); }
    const std::string& deathCause() const { return cause_; }
    // The bump reaction: the "sheep" sound (living sheep only) and, with a skeleton, the flinch that
    // re-arms 2 s later.
    void vacham(bool isAudio);
    // Removes the death effect once it has risen.
    void dieEffectMoveEnd(engine::GameObject* effect);
    // A bump reaction is in progress: contacts are ignored.
    bool isBumping() const { return isVaCham; }

    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<Sheep>& t) {
        t.field("canDie", &Sheep::canDie)
            .field("spine", &Sheep::spine)
            .field("dieEffect", &Sheep::dieEffect)
            .field("dieFace", &Sheep::dieFace)
            .field("centerPos", &Sheep::centerPos)
            .field("isAllowGroundHit", &Sheep::isAllowGroundHit);
        t.method("forceDie", &Sheep::forceDie)
            .method("vacham", &Sheep::vacham)
            .method("dieEffectMoveEnd", &Sheep::dieEffectMoveEnd);
    }

private:
    engine::Routine restore();
    void playDeathEffect();
    void onNextRun(engine::GameObject*, const EventText&, const EventText&);

    bool isVaCham = false;
    bool isDie = false;
    engine::Ref<engine::GameObject> killer_;
    std::string cause_;
};

}  // namespace game
