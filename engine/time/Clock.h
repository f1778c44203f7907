#pragma once
// The frame clock of one engine: the values Time reports. The engine owns one, advances it each frame and
// binds it for the Time facade while it lives (see detail::TimeAccess).
namespace engine {

struct Clock {
    long frame = 0;  // frames started since start-up
    // Seconds: scaled, unscaled and real time since start-up, fixed-step time, scaled time at the last load.
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, levelLoadTime = 0;
    float deltaTime = 0, unscaledDelta = 0, timeScale = 1;
    double fixedAccumulator = 0;  // scaled seconds not yet consumed by fixed steps
    bool inFixed = false;         // inside fixedUpdate or physics contact calls
};

}  // namespace engine
