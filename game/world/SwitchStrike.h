#pragma once
// What the machine switches share (hammer, hinge, saw and rocket switches): how a contact counts, the
// hint a soft knock shows and the indicator light.
#include "engine/core/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Collider2D;
class Collision2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SwitchStrike {
public:
    enum class Kind {
        Ignored,  // the other collider is ground
        Weapon,   // an arrow's collider or a heavy hammer: always strong
        Hard,     // any other contact at the switch's threshold or above
        Soft,     // anything else
    };
    // Impact force (N·s) at which hammer, hinge and saw switches are struck.
    static constexpr float kThreshold = 3;
    // Colours of the indicator light.
    static constexpr engine::Color kLightOn{0.18f, 0.86f, 0.29f, 1};
    static constexpr engine::Color kLightOff = engine::Color::black();
    // Seconds a hammer or hinge switch ignores contacts after each toggle.
    static constexpr float kLockSeconds = 10;

    // How a contact with `other` (the other body's object) through `otherCollider` counts.
    static Kind classify(const engine::GameObject& other, const engine::Collider2D& otherCollider,
                         float impact, float threshold);
    static Kind classify(const engine::Collision2D& collision, float threshold);
    static bool isStrong(Kind k) { return k == Kind::Weapon || k == Kind::Hard; }
    // Shows the hint of a soft knock: activates it and grows it to scale 1 over 1 s. Unset: nothing.
    static void showHint(const engine::Ref<engine::GameObject>& mess);
    // Turns the indicator green (on) or black (off). Unset: nothing.
    static void setLight(const engine::Ref<engine::SpriteRenderer>& light, bool on);
};

}  // namespace game
