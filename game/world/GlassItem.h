#pragma once
// A block that takes damage. Only the damage entry other actors call lives here so far; the hit points,
// cracks and breaking into pieces come with the blocks' work.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collision2D.h"

namespace game {

class GlassItem : public engine::Behaviour {
public:
    // Takes `amount` damage; `collision` is the contact that caused it, or null for a hit without one.
    void takeDamage(int amount, const engine::Collision2D* collision) {
        (void)collision;
        damageTaken_ += amount;
    }
    // Damage taken so far (diagnostics, tests).
    int damageTaken() const { return damageTaken_; }

    static void describe(engine::TypeInfo<GlassItem>&) {}

private:
    int damageTaken_ = 0;
};

}  // namespace game
