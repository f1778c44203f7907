#pragma once
// The flying saw: grinds through rope joints and slice pieces, sets off bombs and kills any living sheep it
// touches; with cutsBlocks it also chips the blocks it grinds, a level per hit effect. "blade" plays on
// every physics step of a contact; hit effects at most once per 0.1 s.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SawBullet : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;   // hit effect (template), created at the body touched
    bool cutsBlocks = false;                  // a block it grinds loses a level with each hit effect's turn
    std::string cause = "results.cause.saw";  // string-table id the results panel shows for a sheep it kills

    // The end of the saw's movement tween: the saw breaks into 3 pieces through the slicing kit.
    void moveComplete();

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onCollisionStay(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<SawBullet>& t) {
        t.field("effect", &SawBullet::effect).field("cutsBlocks", &SawBullet::cutsBlocks);
        t.field("cause", &SawBullet::cause);
        t.method("moveComplete", &SawBullet::moveComplete);
    }

    // The number of pieces a finished saw breaks into.
    static constexpr int kExplosionPieces = 3;

private:
    void grind(const engine::Collision2D& collision);

    float time = 0;  // level time at which the next effect becomes allowed
    bool isCanEffect = true;
};

}  // namespace game
