/*
 * Keeps the hub reference in the current engine's module state instead of a plain global, so each
 * engine has its own hub.
 */
#include "game/core/Hub.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {
namespace {
struct HubState {
    engine::Ref<engine::GameObject> hub;
};
HubState& state() { return engine::Engine::currentModuleState<HubState>(); }
}  // namespace

engine::GameObject* hubObject() { return state().hub.get(); }
void setHubObject(engine::GameObject& hub) { state().hub = engine::Ref<engine::GameObject>(&hub); }

}  // namespace game
