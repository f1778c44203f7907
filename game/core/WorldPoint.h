#pragma once
// Where a thing is in the world: effects that fly to or from a button (coins, sheep, sparkles) start
// and end at the world point under the button's centre.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

// The world point under the centre of a UI element (z 0), or a world object's own position. Needs the
// main camera for UI elements; without one the element's transform position.
engine::Vec3 worldPointOf(const engine::GameObject& target);

}  // namespace game
