#pragma once
// Debris thinning: about one object in three that carries it drops through the world 2 to 4 s after it
// appears (its colliders are switched off).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class PiceceSidler2dRandomDestoyr : public engine::Behaviour {
public:
    void start() override;
    static void describe(engine::TypeInfo<PiceceSidler2dRandomDestoyr>&) {}

private:
    engine::Routine dropOut();
};

}  // namespace game
