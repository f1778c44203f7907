/*
 * Sorts each contact through SwitchStrike::classify and launches the rocket while isOn holds. The
 * launch spends the switch, changes its sprite, frees the pad and fires. A switch configured as
 * already spent gets the same sprite in start.
 */
#include "game/actors/SwitchRocket.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Rocket.h"

namespace game {

void SwitchRocket::describe(engine::TypeInfo<SwitchRocket>& t) {
    t.field("launcher", &SwitchRocket::launcher)
        .field("off", &SwitchRocket::off)
        .field("rocket", &SwitchRocket::rocket)
        .field("mess", &SwitchRocket::mess)
        .field("isOn", &SwitchRocket::isOn);
}

void SwitchRocket::start() {
    if (isOn) return;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = off;
}

void SwitchRocket::onCollisionEnter(const engine::Collision2D& collision) {
    struck(SwitchStrike::classify(collision, kThreshold));
}

void SwitchRocket::struck(SwitchStrike::Kind kind) {
    if (kind == SwitchStrike::Kind::Ignored) return;
    if (kind == SwitchStrike::Kind::Weapon) {
        // A weapon that hits a spent switch ends here, without the hint.
        if (isOn) launch();
        return;
    }
    // A hard hit on a spent switch falls through to the hint, just like a weak one.
    if (kind == SwitchStrike::Kind::Hard && isOn) launch();
    else SwitchStrike::showHint(mess);
}

void SwitchRocket::launch() {
    // Cleared first, so a contact handled during the launch cannot launch again.
    isOn = false;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = off;
    if (launcher)
        if (auto* body = launcher->getComponent<engine::Rigidbody2D>())
            body->setBodyType(engine::RigidbodyType2D::Dynamic);
    if (rocket) rocket->Shot();
}

}  // namespace game
