#pragma once
// Game time as the engine's frame loop keeps it. All values are in seconds; callable from the main thread
// while an engine exists.
namespace engine {

class Time {
public:
    // Seconds of scaled time this frame (the real frame time capped at 1/3 s, times timeScale). Inside
    // fixedUpdate and contact calls it is the fixed step.
    static float deltaTime();
    // The frame time before scaling (capped at 1/3 s).
    static float unscaledDeltaTime();
    // Scaled time since start-up, and since the active scene was loaded ("level time").
    static double time();
    static double timeSinceLevelLoad();
    static double unscaledTime();
    // Real time since start-up (the sum of frame times when headless).
    static double realtimeSinceStartup();
    // The physics step: 0.02 s of scaled time.
    static float fixedDeltaTime();
    static double fixedTime();
    // 1 is normal speed, 0.1 the game's pause, 0 freezes fixed steps and scaled waits. Settable any time.
    static float timeScale();
    static void setTimeScale(float scale);
    // Frames started since start-up (the first frame is 1).
    static long frameCount();
    // True while the engine runs fixedUpdate or physics contact calls.
    static bool inFixedStep();
};

}  // namespace engine
