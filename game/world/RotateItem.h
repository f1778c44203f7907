#pragma once
// Spins its object: `speed` degrees are added to its local z rotation every frame.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class RotateItem : public engine::Behaviour {
public:
    int speed = 1;   // degrees per frame
    int rotate = 0;  // the current angle (degrees)

    void update() override;

    static void describe(engine::TypeInfo<RotateItem>& t) {
        t.field("speed", &RotateItem::speed).field("rotate", &RotateItem::rotate);
    }
};

}  // namespace game
