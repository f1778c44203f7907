#pragma once
// A slow-motion close-up: when an enemy enters the zone's trigger area the game slows to a tenth, the
// camera jumps onto the enemy and zooms in; 0.02 s of game time later (0.2 s real) it zooms back out
// with the earlier camera target added again.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class HoleZoom : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider2D& other) override;

    // The camera target from before the close-up (diagnostics, tests).
    engine::Transform* previousTarget() const { return bg.get(); }

    static void describe(engine::TypeInfo<HoleZoom>&) {}

private:
    engine::Routine restore();

    engine::Ref<engine::Transform> bg;  // first camera target before the close-up
    engine::RoutineId restoring_ = 0;
};

}  // namespace game
