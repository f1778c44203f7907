#pragma once
// Registers the component types of this folder (sheep, balloons, weapons, bombs, rockets and cannons) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerActorComponents();
}  // namespace game
