/*
 * Clears away what enters the trigger, sorted by tag: water and dead sheep stay, balloons are
 * killed first, and a living sheep is reported with PassSheep. Whatever gets past these checks is
 * destroyed at the end.
 */
#include "game/actors/AutoDestroyZone.h"
#include "game/core/Events.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"

namespace game {

void AutoDestroyZone::onTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& entering = other.gameObject();
    if (entering.compareTag("water")) return;
    // The balloon component sits on the parent of a body part. Several parts of one balloon may
    // enter, yet forceDestroy gives experience only on the first call.
    if (entering.compareTag("enemy body")) {
        if (engine::Transform* parent = other.transform().parent())
            if (auto* balloon = parent->gameObject().getComponent<BalloonEvil>())
                balloon->forceDestroy(&transform());
    }
    if (entering.compareTag("enemy")) {
        if (auto* balloon = entering.getComponent<BalloonEvil>()) balloon->forceDestroy(&transform());
    }
    if (entering.compareTag("sheep")) {
        auto* sheep = entering.getComponent<Sheep>();
        // A dead sheep stays where it fell: it is not counted and not removed.
        if (!sheep || sheep->ISDie()) return;
        EventManager::TriggerEvent(Events::PassSheep, &gameObject());
    }
    engine::destroy(entering);
}

}  // namespace game
