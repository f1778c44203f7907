/*
 * Turns contacts into on and off for a hammer trap. SwitchStrike first sorts the contact, then
 * struck() shows the hint or flips the switch, keeping sprite, light and trap in step with isOn. A
 * strong strike clears isActive, and the rearm coroutine sets it again after the lock time.
 */
#include "game/world/SwitchHammer.h"

#include "engine/core/Log.h"
#include "game/world/HammerTrap.h"

namespace game {

void SwitchHammer::describe(engine::TypeInfo<SwitchHammer>& t) {
    t.field("off", &SwitchHammer::off)
        .field("on", &SwitchHammer::on)
        .field("lightAlert", &SwitchHammer::lightAlert)
        .field("mess", &SwitchHammer::mess)
        .field("isOn", &SwitchHammer::isOn)
        .field("isActive", &SwitchHammer::isActive)
        .field("hammerTrap", &SwitchHammer::hammerTrap);
}

void SwitchHammer::start() {
    auto* display = getComponent<engine::SpriteRenderer>();
    // The current sprite has to be saved before the off look replaces it below; whatever was
    // assigned to `on` is overwritten.
    if (display) on = display->sprite;
    if (isOn) return;
    if (display) display->sprite = off;
    SwitchStrike::setLight(lightAlert, false);
}

void SwitchHammer::onCollisionEnter(const engine::Collision2D& collision) {
    struck(SwitchStrike::classify(collision, SwitchStrike::kThreshold));
}

void SwitchHammer::struck(SwitchStrike::Kind kind) {
    if (!isActive || kind == SwitchStrike::Kind::Ignored) return;
    if (!SwitchStrike::isStrong(kind)) {
        // A soft knock returns before the lock, so a strong strike right after it still counts.
        SwitchStrike::showHint(mess);
        return;
    }
    isActive = false;
    if (gameObject().activeInHierarchy()) startCoroutine(rearm());
    isOn = !isOn;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = isOn ? on : off;
    SwitchStrike::setLight(lightAlert, isOn);
    engine::Log::info(std::string("switch: hammer switch \"") + gameObject().name() + "\" " + (isOn ? "on" : "off"));
    if (!hammerTrap) return;
    // Turning on calls into the trap to start it, while turning off merely clears its play flag.
    if (isOn) hammerTrap->startHammer();
    else hammerTrap->play = false;
}

engine::Routine SwitchHammer::rearm() {
    co_await engine::waitSeconds(SwitchStrike::kLockSeconds);
    isActive = true;
}

}  // namespace game
