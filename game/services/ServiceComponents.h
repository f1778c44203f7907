#pragma once
// Registers the component types of this folder (ads, leaderboards, rating and links, cross-promotion, sharing) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerServiceComponents();
}  // namespace game
