#pragma once
// Feeds the window's SDL events into Input: the left mouse button is touch 0, SDL touch fingers are
// touches 1 and up, Escape and Backspace are the back key (Backspace edits text while a text field has
// focus), typed text goes to the focused field.
#include <SDL2/SDL_events.h>

#include <functional>

#include "engine/object/Math.h"

namespace engine {

// Window pixels → logical 720×1280 pixels; identity when the renderer already scales mouse events
// (SDL_RenderSetLogicalSize does).
using ToLogical = std::function<Vec2(float x, float y)>;

// Queues what the event means for input; true when the event was an input event. Main thread only.
bool feedSdlEvent(const SDL_Event& event, const ToLogical& toLogical = {});

}  // namespace engine
