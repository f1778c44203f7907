#pragma once
// What the fire sources share: the object a collider stands for, the rocket test, the delayed block
// damage and the burning away of debris.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
class Collider2D;
}

namespace game {

class GlassItem;

class FireBurn {
public:
    // Seconds from catching fire to the damage.
    static constexpr float kDamageDelay = 1.8f;
    // The object a collider stands for in a contact: its body's object, else its own.
    static engine::GameObject& objectOf(engine::Collider2D& collider);
    // Rockets are tagged "bomb" too but fire leaves them alone.
    static bool isRocket(const engine::GameObject& object);
    // Starts the block's delayed damage on the block itself, so it ends with the block.
    static void delayedDamage(GlassItem& block, int damage);
    // Sets `object` alight, lets its flame fall free after 1.1 s (a routine on `owner`) and removes it
    // after 1.2 s.
    static void burnAway(engine::Behaviour& owner, engine::GameObject& object, bool isSmoke);
};

}  // namespace game
