/*
 * Stateless helpers for the machine switches: classify() reduces a contact to a Kind that the
 * switches act on, and the other two drive the hint and the light, both of which may be unset.
 */
#include "game/world/SwitchStrike.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/Sevice.h"

namespace game {

SwitchStrike::Kind SwitchStrike::classify(const engine::GameObject& other,
                                          const engine::Collider2D& otherCollider, float impact,
                                          float threshold) {
    const engine::GameObject& touching = otherCollider.gameObject();
    // Ground is ruled out before force is looked at, so even a heavy landing on it is Ignored.
    if (touching.compareTag("ground")) return Kind::Ignored;
    // The arrow's tag sits on the collider that touched; the heavy hammer's on its body's object.
    if (touching.compareTag("arrow") || other.compareTag("heavyhammer")) return Kind::Weapon;
    // The threshold itself counts as hard: at 3, an impact of 3 is Hard and 2.9 is Soft.
    return impact >= threshold ? Kind::Hard : Kind::Soft;
}

// Unpacks a collision for the rule above, with the impact measured by Sevice.
SwitchStrike::Kind SwitchStrike::classify(const engine::Collision2D& collision, float threshold) {
    return classify(collision.gameObject(), collision.collider(), Sevice::ImpactForce(collision), threshold);
}

void SwitchStrike::showHint(const engine::Ref<engine::GameObject>& mess) {
    if (!mess) return;
    mess->setActive(true);
    engine::tween::scale(mess->transform(), 1.0f, 1.0f);
}

void SwitchStrike::setLight(const engine::Ref<engine::SpriteRenderer>& light, bool on) {
    if (light) light->setColor(on ? kLightOn : kLightOff);
}

}  // namespace game
