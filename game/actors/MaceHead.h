#pragma once
// The head of the mace UFO (tag "heavyhammer"): a hard hit cracks a block (one level, at most once per
// block every `rehitSeconds`), pops a balloon, lights a bomb and opens a chest. Sheep are only pushed. A hit
// is hard when the contact's impulse or the ball's momentum over the last step (N·s) reaches `minImpact`.
#include <map>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collision2D.h"

namespace game {

class MaceHead : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;  // hit effect template
    float minImpact = 1.5f;                  // contact impulse (N·s) a hit needs
    float rehitSeconds = 0.3f;               // one crack per block per this long

    // Hits counted so far (diagnostics, tests).
    int hits() const { return hits_; }

    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<MaceHead>& t) {
        t.field("effect", &MaceHead::effect)
            .field("minImpact", &MaceHead::minImpact)
            .field("rehitSeconds", &MaceHead::rehitSeconds);
    }

private:
    float hitStrength(const engine::Collision2D& collision) const;

    std::map<uint64_t, double> lastHit_;
    engine::Vec3 last_{};
    bool hasLast_ = false;
    float speed_ =
        0;  // units per second over the last physics step  // block id -> level time of its last crack
    int hits_ = 0;
};

}  // namespace game
