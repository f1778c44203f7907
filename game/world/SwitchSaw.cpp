/*
 * A one-way switch: the first strong strike turns it off and releases the hinge, and nothing here
 * sets isOn back. It therefore needs no lock time, as isOn itself blocks a second release.
 */
#include "game/world/SwitchSaw.h"

#include "engine/core/Log.h"

namespace game {

void SwitchSaw::start() {
    if (isOn) return;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = off;
    SwitchStrike::setLight(lightAlert, false);
}

void SwitchSaw::onCollisionEnter(const engine::Collision2D& collision) {
    struck(SwitchStrike::classify(collision, SwitchStrike::kThreshold));
}

void SwitchSaw::struck(SwitchStrike::Kind kind) {
    if (kind == SwitchStrike::Kind::Ignored) return;
    if (isOn && SwitchStrike::isStrong(kind)) {
        isOn = false;
        if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = off;
        SwitchStrike::setLight(lightAlert, false);
        // The joint is not destroyed here; its break force drops to 0, which leaves the physics to
        // part it under load.
        if (Hinge) Hinge->setBreakForce(0);
        engine::Log::info("switch: saw switch \"" + gameObject().name() + "\" drops the saw");
        return;
    }
    if (kind == SwitchStrike::Kind::Weapon) return;  // an arrow at a spent switch does nothing
    // Reached by soft knocks in either state and by hard ones once the switch is off.
    SwitchStrike::showHint(mess);
}

}  // namespace game
