/*
 * Applies the queued input each frame and resets it when the app pauses.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSubsystem::beginFrame() { Input::sample(); }

void InputSubsystem::applicationPause(bool paused) {
    if (paused) Input::reset();
}

}  // namespace engine
