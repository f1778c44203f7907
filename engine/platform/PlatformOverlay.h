#pragma once
// The screens the platform stand-ins put over the game in a window (the ad banner and video, the
// leaderboard): one screen-space drawable on top of the UI that also gives them the taps they cover.
// The engine installs it with its default subsystems, after the drawing and UI layers.
namespace engine {

// Registers the overlay for the running engine (idempotent). Call after the engine is created.
void installPlatformOverlay();

}  // namespace engine
