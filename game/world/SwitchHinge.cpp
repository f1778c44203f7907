/*
 * Runs a hinge motor from strikes. A contact is sorted by SwitchStrike and handed to struck(),
 * which ignores it, shows the hint, or flips isOn and then brings sprite, light and motor in line
 * with it. After a flip isActive stays false until rearm() has waited out the lock.
 */
#include "game/world/SwitchHinge.h"

#include "engine/core/Log.h"

namespace game {

void SwitchHinge::describe(engine::TypeInfo<SwitchHinge>& t) {
    t.field("off", &SwitchHinge::off)
        .field("on", &SwitchHinge::on)
        .field("lightAlert", &SwitchHinge::lightAlert)
        .field("mess", &SwitchHinge::mess)
        .field("isOn", &SwitchHinge::isOn)
        .field("isActive", &SwitchHinge::isActive)
        .field("Hinge", &SwitchHinge::Hinge)
        .field("moveByClock", &SwitchHinge::moveByClock)
        .field("speed", &SwitchHinge::speed)
        .field("speedOff", &SwitchHinge::speedOff);
}

void SwitchHinge::start() {
    auto* display = getComponent<engine::SpriteRenderer>();
    // Read before the off look is put on, since this is where the later on look comes from.
    if (display) on = display->sprite;
    if (isOn) return;
    if (display) display->sprite = off;
    SwitchStrike::setLight(lightAlert, false);
    // Only a switch placed off sets up its joint here; one placed on returned earlier and leaves
    // the motor as the joint has it.
    if (Hinge) {
        Hinge->setMotorSpeed(speedOff);
        Hinge->setUseMotor(false);
    }
}

void SwitchHinge::onCollisionEnter(const engine::Collision2D& collision) {
    struck(SwitchStrike::classify(collision, SwitchStrike::kThreshold));
}

void SwitchHinge::struck(SwitchStrike::Kind kind) {
    if (!isActive || kind == SwitchStrike::Kind::Ignored) return;
    if (!SwitchStrike::isStrong(kind)) {
        SwitchStrike::showHint(mess);
        return;
    }
    // Closed before the flip, so a run of contacts from one blow toggles the switch once.
    isActive = false;
    if (gameObject().activeInHierarchy()) startCoroutine(rearm());
    isOn = !isOn;
    if (auto* display = getComponent<engine::SpriteRenderer>()) display->sprite = isOn ? on : off;
    SwitchStrike::setLight(lightAlert, isOn);
    engine::Log::info(std::string("switch: hinge switch \"") + gameObject().name() + "\" " + (isOn ? "on" : "off"));
    if (!Hinge) return;
    // The speed is written in both states, even though the motor is disabled when off. With the
    // defaults and moveByClock cleared, on gives -200 and off gives -50.
    Hinge->setMotorSpeed(signedSpeed(isOn ? speed : speedOff));
    Hinge->setUseMotor(isOn);
}

engine::Routine SwitchHinge::rearm() {
    co_await engine::waitSeconds(SwitchStrike::kLockSeconds);
    isActive = true;
}

}  // namespace game
