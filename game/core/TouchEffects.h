#pragma once
// Plays the "TouchMagic" effect (resource "TouchMagic") at a point, unrotated.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace game {

class TouchEffects : public engine::Behaviour {
public:
    // The effect made, or null (logged) when the resource is missing.
    engine::GameObject* TouchMagic(engine::Vec3 pos);

    static void describe(engine::TypeInfo<TouchEffects>&) {}
};

}  // namespace game
