#pragma once
// A bot that plays a level scene through the same input a player gives (engine::Input injection): it taps
// "Tap to start", drags the weapon onto the resting clutter nearest the drain (a blade strikes and lifts in
// turns, so the weapon never plugs the drain; a ball on a chain swings in from alternate sides and is
// lifted clear of the throat between strikes; a weapon that fires saws sideways holds the gun that fires
// next behind the jam, its line of fire and the reach of the saw's burst kept off living sheep) and taps
// Retry on the results panel. Call update() once before each engine frame; it queues at most one input
// event per frame.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace tools {

class Bot {
public:
    struct Options {
        bool tapStart = true;           // taps the start control while it shows
        bool retry = true;              // taps Retry once the results panel has settled
        float retryDelay = 1.5f;        // seconds the results panel shows before the tap (real frames' time)
        engine::Vec2 drain{0, -2.45f};  // where clutter is judged from (E1's throat), world units
    };

    Bot() = default;
    explicit Bot(Options options) : options_(options) {}

    void update(float frameSeconds);

    // What the bot did so far, for tests and logs.
    int starts() const { return starts_; }
    int retries() const { return retries_; }
    int drags() const { return drags_; }
    // The world point the weapon was last steered to.
    engine::Vec2 target() const { return target_; }

private:
    bool tapObject(const std::string& path, int& counter);
    void steer(float frameSeconds);
    void release();

    Options options_;
    bool pressed_ = false;     // the finger is down on the playfield
    bool tapPending_ = false;  // a tap was pressed last frame: release it now
    engine::Vec2 tapAt_{};
    engine::Vec2 finger_{};
    engine::Vec2 target_{0, -1};
    float panelSeconds_ = 0;
    float strikeClock_ = 0;  // seconds into the current strike-and-lift turn
    int turn_ = 0;           // strike-and-lift turns so far (a chained part swings in from alternate sides)
    int starts_ = 0, retries_ = 0, drags_ = 0;
};

}  // namespace tools
