/*
 * Hands the engine's frame and pause calls on to Input: a sample each frame, a reset on pause.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() { Input::clear(); }
InputSystem::~InputSystem() { Input::clear(); }

void InputSystem::beginFrame() { Input::sample(); }

void InputSystem::applicationPause(bool paused) {
    if (paused) Input::reset();
}

}  // namespace engine
