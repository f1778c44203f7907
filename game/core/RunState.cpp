/*
 * Keeps one RunState per engine, held in the engine's module state.
 */
#include "game/core/RunState.h"

#include "engine/object/Engine.h"

namespace game {

RunState& runState() { return engine::Engine::currentModuleState<RunState>(); }

}  // namespace game
