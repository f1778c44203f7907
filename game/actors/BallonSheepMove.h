#pragma once
// A carrier that moves along a designer-made tween and is destroyed when an arrow enters its trigger area.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BallonSheepMove : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> da;  // the carrier's TweenAnimation or PathTween; may be unset

    void onTriggerEnter(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<BallonSheepMove>& t) { t.field("da", &BallonSheepMove::da); }
};

}  // namespace game
