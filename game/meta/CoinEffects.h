#pragma once
// One flying coin or sheep of a reward effect: it hops to a random point near where it was made (0.6 s),
// then flies to its counter's position as it is when that second leg begins (0.9 s) and vanishes.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class CoinEffects : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // if set, the copy flies there by itself on its first frame

    static constexpr float kAroundSeconds = 0.6f;
    static constexpr float kToTargetSeconds = 0.9f;

    // Starts the flight to `target`; `isCenter` skips the random hop offset.
    void setTarget(engine::Transform* target, bool isCenter);
    // Ends of the two legs (called by the tweens).
    void moveAroundComplete(engine::Transform* target);
    void moveTargetComplete(engine::Transform* target);

    void start() override;

    static void describe(engine::TypeInfo<CoinEffects>& t) { t.field("target", &CoinEffects::target); }

private:
    bool flying_ = false;
};

}  // namespace game
