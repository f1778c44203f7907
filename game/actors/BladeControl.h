#pragma once
// The blade of a weapon: pops balloons, opens chests and chips wooden blocks that it hits (every block,
// whatever its material, with chipsEveryBlock). It ignores the ground and flying saws.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BladeControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;  // hit effect (template), created at the blade
    bool chipsEveryBlock = false;            // stone, metal and glass blocks lose a level too, not only wood

    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<BladeControl>& t) {
        t.field("effect", &BladeControl::effect).field("chipsEveryBlock", &BladeControl::chipsEveryBlock);
    }
};

}  // namespace game
