#include "game/level/ShotBallMachine.h"
#include "game/core/Events.h"
#include "game/core/RunState.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/world/GlassItem.h"

namespace game {

using engine::GameObject;
using engine::Random;
using engine::Vec3;

namespace {
constexpr float kWarmUpMax = 2;  // seconds; the two launchers of a pair begin out of step
constexpr int kOddsSpan = 20;    // one draw in 0..19: 0 fire cracker, 1 sheep
constexpr float kSheepPowerFactor = 3;

// Thrown things start at the launcher, unrotated, with no parent.
GameObject& spawn(const GameObject& prefab, const engine::Transform& at) {
    return engine::instantiate(prefab, at.position(), Vec3{}, nullptr);
}

void setRotationZ(GameObject& go, float degrees) { go.transform().setEulerAngles({0, 0, degrees}); }

// Applied for one physics step, not as an impulse.
void push(GameObject& go, float forceX) {
    if (auto* body = go.getComponent<engine::Rigidbody2D>()) body->addForce({forceX, 0});
}

}  // namespace

void ShotBallMachine::Stop() {
    stopped_ = true;
    start_ = false;
}

void ShotBallMachine::start() { startCoroutine(warmUp()); }

engine::Routine ShotBallMachine::warmUp() {
    co_await engine::waitSeconds(Random::value(0, kWarmUpMax));
    time = float(engine::Time::timeSinceLevelLoad());
    if (!stopped_) start_ = true;
}

void ShotBallMachine::update() {
    if (engine::Time::timeSinceLevelLoad() < time) return;
    // From the old value: a launcher that fell behind throws once per frame until it has caught up.
    time += timeDelayShot;
    if (runState().isWin) {
        Stop();
        return;
    }
    if (!start_) return;
    if (runState().canSwampSheep) {
        int draw = Random::range(0, kOddsSpan - 1);
        if (draw == 0) {
            throwFireCracker();
            return;
        }
        if (draw == 1) {
            throwSheep();
            return;
        }
    }
    throwItem();
}

void ShotBallMachine::throwFireCracker() {
    if (!fireCrakePrelab) {
        engine::Log::warning("level: launcher \"" + gameObject().name() +
                             "\" has no fire cracker (fireCrakePrelab)");
        return;
    }
    GameObject& cracker = spawn(*fireCrakePrelab, transform());
    setRotationZ(cracker, float(Random::range(0, 359)));
    push(cracker, cracker.transform().position().x + Random::value(0, power));
}

void ShotBallMachine::throwSheep() {
    if (!sheepPrelad) {
        engine::Log::warning("level: launcher \"" + gameObject().name() + "\" has no sheep (sheepPrelad)");
        return;
    }
    // The template's own stored x, not the copy's: that is what the sheep's throw was tuned with.
    float templateX = sheepPrelad->transform().position().x;
    GameObject& sheep = spawn(*sheepPrelad, transform());
    push(sheep, templateX + Random::value(0, kSheepPowerFactor * power));
    EventManager::TriggerEvent(Events::SwampSheep, &gameObject());
}

void ShotBallMachine::throwItem() {
    if (!ball) return;  // a launcher whose record has no item throws only sheep and fire crackers
    GameObject& item = spawn(*ball, transform());
    float force = item.transform().position().x + Random::value(powermin, power);
    setRotationZ(item, item.compareTag("rope") ? 180.0f : float(Random::range(0, 359)));
    engine::Transform& tr = item.transform();
    if (tr.childCount() > 0) {
        push(item, force);
        // Blocks of a multi-block item fly apart: each gets its own force.
        for (int i = 0; i < tr.childCount(); ++i) {
            GameObject& child = tr.child(i)->gameObject();
            if (!isBlockMaterial(child) || !child.getComponent<engine::Rigidbody2D>()) continue;
            push(child, child.transform().position().x + Random::value(powermin, power));
        }
    } else {
        push(item, force);
    }
}

}  // namespace game
