#include "game/core/MoutainManager.h"
#include "game/core/Events.h"

#include "engine/object/GameObject.h"
#include "engine/time/Random.h"
#include "game/core/EventManager.h"

namespace game {

void MoutainManager::onEnable() {
    EventManager::StartListening(Events::StartGame, this, &MoutainManager::StartGame);
}

void MoutainManager::onDisable() {
    EventManager::StopListening(Events::StartGame, this, &MoutainManager::StartGame);
}

void MoutainManager::pick() {
    engine::Transform& tr = transform();
    int n = tr.childCount();
    if (n == 0) return;
    int shown = engine::Random::range(0, n - 1);
    for (int i = 0; i < n; ++i) tr.child(i)->gameObject().setActive(i == shown);
}

}  // namespace game
