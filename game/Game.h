#pragma once
// The game's entry points for the executable and the tests.
namespace game {
// Registers every game component type for content. Safe to call more than once.
void registerGame();
// Resets every process-wide value of the game (tests call it between cases).
void resetProcessState();
}  // namespace game
