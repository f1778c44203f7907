#pragma once
// A part of the platform layer that the frame loop calls at fixed points (physics, input, drawing, sound,
// tweens, ...). The engine calls them in the order they were added.
#include <string>

namespace engine {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* name() const = 0;
    // A scene was created and is about to receive its objects.
    virtual void sceneCreated(Scene&) {}
    // A scene's objects have all been destroyed; the scene itself goes next.
    virtual void sceneDestroyed(Scene&) {}
    // One physics step of Time::fixedDeltaTime, after fixedUpdate: step, break joints, deliver contacts.
    virtual void fixedStep() {}
    // Sample input for the frame (before update).
    virtual void beginFrame() {}
    // Advance animations (tweens, clips, particles, skeletons) after update and routines.
    virtual void animate() {}
    // Draw the frame (after lateUpdate).
    virtual void render() {}
    // After end-of-frame routines and the frame's destroys.
    virtual void endFrame() {}
    // The app went to the background (true) or came back (false).
    virtual void applicationPause(bool) {}
    // Before the engine shuts down (scenes still loaded).
    virtual void shutdown() {}
};

}  // namespace engine
