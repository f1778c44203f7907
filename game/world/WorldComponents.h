#pragma once
// Registers the component types of this folder (blocks, fire, traps and switches, moving parts, rope and slicing glue, pickups) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerWorldComponents();
}  // namespace game
