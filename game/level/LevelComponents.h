#pragma once
// Registers the component types of this folder (the run controller, launchers, level start and results) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerLevelComponents();
}  // namespace game
