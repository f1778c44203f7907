#pragma once
// The sheep of a busy farm slot: it stands and breathes, and now and then (1 in 30 each second, or when
// tapped) bleats and hops before standing again 2 or 3 s later.
#include "engine/anim/SkeletonGraphic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class SheepSpineImage : public engine::Behaviour {
public:
    engine::Ref<engine::SkeletonGraphic> spine;

    // Bound to a tap on the sheep: the bleat.
    void onClick();

    void onEnable() override;
    void update() override;

    static void describe(engine::TypeInfo<SheepSpineImage>& t) {
        t.field("spine", &SheepSpineImage::spine);
        t.method("onClick", &SheepSpineImage::onClick);
    }

private:
    engine::Routine standAgain();
    int time = 0;
};

}  // namespace game
