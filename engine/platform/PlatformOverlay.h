#pragma once
// The screens the platform stand-ins put over the game in a window (the ad banner and video, the
// leaderboard and achievements): one screen-space drawable on top of the UI that also reads input before
// the game does. While a full screen is open it is modal: every tap that begins then is its own, and the
// back key closes the game-services screen (a playing video keeps it), so nothing behind them reacts.
// The engine installs it with its default subsystems, after the drawing and UI layers.
namespace engine {

// Registers the overlay for the running engine (idempotent). Call after the engine is created.
void installPlatformOverlay();

}  // namespace engine
