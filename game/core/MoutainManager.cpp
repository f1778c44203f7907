#include "game/core/MoutainManager.h"
#include "game/core/Events.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "game/core/EventManager.h"

namespace game {

void MoutainManager::onEnable() {
    EventManager::StartListening(Events::StartGame, this, &MoutainManager::StartGame);
}

void MoutainManager::onDisable() {
    EventManager::StopListening(Events::StartGame, this, &MoutainManager::StartGame);
}

void MoutainManager::awake() {
    constexpr uint64_t kLooks = 0x6261636b64726f70ull;  // apart from the run's own stream
    looks_.seed((engine::Engine::exists() ? engine::Engine::current().options().seed : 1) ^ kLooks);
}

void MoutainManager::pick() {
    engine::Transform& tr = transform();
    int n = tr.childCount();
    if (n == 0) return;
    // Uniform over the n variants: draws past the last whole multiple of n are drawn again.
    const uint64_t span = uint64_t(n), limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = looks_.next();
    while (r >= limit) r = looks_.next();
    int shown = int(r % span);
    for (int i = 0; i < n; ++i) tr.child(i)->gameObject().setActive(i == shown);
}

}  // namespace game
