/*
 * Holds the strike handling of a two-state switch and leaves the driven machine to derived classes
 * through virtual hooks. struck() locks, flips isOn, updates the look and then calls toggled();
 * rearm() lifts the lock.
 */
#include "game/world/SwitchToggle.h"

#include "engine/core/Log.h"

namespace game {

void SwitchToggle::start() {
    auto* display = getComponent<engine::SpriteRenderer>();
    if (display) on = display->sprite;
    // A switch placed on stops here, so startedOff() runs only for one placed off.
    if (isOn) return;
    if (display) display->sprite = off;
    SwitchStrike::setLight(lightAlert, false);
    startedOff();
}

void SwitchToggle::onCollisionEnter(const engine::Collision2D& collision) {
    struck(SwitchStrike::classify(collision, SwitchStrike::kThreshold));
}

void SwitchToggle::struck(SwitchStrike::Kind kind) {
    if (!isActive || kind == SwitchStrike::Kind::Ignored) return;
    if (!SwitchStrike::isStrong(kind)) {
        SwitchStrike::showHint(mess);
        return;
    }
    isActive = false;
    if (gameObject().activeInHierarchy()) startCoroutine(rearm());
    isOn = !isOn;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = isOn ? on : off;
    SwitchStrike::setLight(lightAlert, isOn);
    engine::Log::info(std::string("switch: ") + logName() + " \"" + gameObject().name() + "\" " +
                      (isOn ? "on" : "off"));
    // Called last, so an override sees isOn, sprite and light already in their new state.
    toggled();
}

engine::Routine SwitchToggle::rearm() {
    co_await engine::waitSeconds(SwitchStrike::kLockSeconds);
    isActive = true;
}

}  // namespace game
