#pragma once
// Tints its object's sprite with a colour drawn at random from `colors` on the first frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SpriteColorChange : public engine::Behaviour {
public:
    std::vector<engine::Color> colors;

    void start() override;

    static void describe(engine::TypeInfo<SpriteColorChange>& t) {
        t.field("colors", &SpriteColorChange::colors);
    }
};

}  // namespace game
