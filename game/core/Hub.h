#pragma once
// The hub: the menu's lasting object that carries the game-wide helpers (the fire and smoke spawner, the
// reward-video and promoted-apps components). The map manager makes its object the hub when it wakes;
// the folders below the menu reach those helpers through here, never through the map manager itself.
namespace engine {
class GameObject;
}

namespace game {

// The hub's object, or null before the map manager woke (or once its object is gone). Valid for the call.
engine::GameObject* hubObject();
// Makes `hub` the hub of this engine (the map manager, when it wakes).
void setHubObject(engine::GameObject& hub);

}  // namespace game
