#pragma once
// Registers the component types of this folder (the event bus, progress, dialogs and toasts, scene flow, presentation) for content.
namespace game {
// Safe to call more than once; game::registerGame() calls it.
void registerCoreComponents();
}  // namespace game
