#pragma once
// Registers the component types of this folder (the hub, wallets, farm, daily reward, trophies) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerMetaComponents();
}  // namespace game
