/*
 * Runs two independent behaviours around the x recorded in start: a correction in each physics
 * step and a timed chance to lose a child. Only x is corrected; y and z keep whatever the physics
 * gave them.
 */
#include "game/world/BoatManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/time/Random.h"
#include "game/core/LevelClock.h"

namespace game {

void BoatManager::start() { x = transform().position().x; }

void BoatManager::fixedUpdate() {
    engine::Vec3 p = transform().position();
    // The boat stops at the edge of the slack band, not at home itself. With home 2, a boat at 2.3
    // creeps down to about 2.1.
    if (p.x < x - kHomeSlack) p.x += speed;
    else if (p.x > x + kHomeSlack) p.x -= speed;
    else return;
    if (!drifted_) engine::Log::info("moving: boat \"" + gameObject().name() + "\" drifts back home");
    drifted_ = true;
    transform().setPosition(p);
}

void BoatManager::update() {
    if (!LevelClock::reached(time)) return;
    // Counted from the current second, so a late roll moves the following ones instead of causing
    // several at once.
    time = LevelClock::wholeSeconds() + kRollEvery;
    rollForDrop();
}

void BoatManager::rollForDrop() {
    engine::Transform& tr = transform();
    // Without children the index draw below would have the empty range 0 to -1.
    if (tr.childCount() == 0) return;
    if (engine::Random::range(0, kDropOdds - 1) != 0) return;
    engine::Transform* child = tr.child(engine::Random::range(0, tr.childCount() - 1));
    child->setParent(nullptr, true);
    if (auto* hinge = child->gameObject().getComponent<engine::HingeJoint2D>()) hinge->setEnabled(false);
    engine::Log::info("moving: boat \"" + gameObject().name() + "\" drops \"" + child->gameObject().name() +
                      "\"");
}

}  // namespace game
