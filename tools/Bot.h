#pragma once
// A bot that plays a level scene through the same input a player gives (engine::Input injection): it taps
// "Tap to start", drags the weapon onto the resting clutter nearest the drain (a blade strikes and lifts in
// turns, so the weapon never plugs the drain; a ball on a chain swings in from alternate sides and is
// lifted clear of the throat between strikes; a weapon that fires saws sideways holds the gun that fires
// next behind the jam, its line of fire and the reach of the saw's burst kept off living sheep) and taps
// Retry on the results panel. It reads each level it plays: the drains are above its exit zones, and it
// turns to the level's machines: it strikes a hung saw's switch to drop the saw, breaks an automatic cannon
// in reach, turns on a stopped hammer or hinge, fires rockets and cannons and breaks a gate's latch (all of
// these before any jam), and between jams knocks open chests, treasures and apple bags and pops balloons in
// reach. A target it cannot reach within a few seconds is left alone for a while. Call update() once before
// each engine frame; it queues at most one input event per frame.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace tools {

class Bot {
public:
    struct Options {
        bool tapStart = true;     // taps the start control while it shows
        bool retry = true;        // taps Retry once the results panel has settled
        float retryDelay = 1.5f;  // seconds the results panel shows before the tap (real frames' time)
        // Where clutter is judged from, world units; unset: above each exit zone of the level, at the
        // height of the banks beside it.
        std::optional<engine::Vec2> drain;
    };

    Bot() = default;
    explicit Bot(Options options) : options_(options) {}

    void update(float frameSeconds);

    // What the bot did so far, for tests and logs.
    int starts() const { return starts_; }
    int retries() const { return retries_; }
    int drags() const { return drags_; }
    // Level machines and pickups the bot went for (each once per target).
    int targetsTried() const { return targetsTried_; }
    // The drains it judges clutter from in the level on screen.
    const std::vector<engine::Vec2>& drains() const { return drains_; }
    // The world point the weapon was last steered to.
    engine::Vec2 target() const { return target_; }

private:
    bool tapObject(const std::string& path, int& counter);
    void steer(float frameSeconds);
    void release();
    void readLevel();
    // The machine or pickup to go for now (null: none), and whether it comes before jams (a danger, or a
    // machine that clears jams itself).
    engine::GameObject* pickTarget(bool& danger);

    Options options_;
    bool pressed_ = false;     // the finger is down on the playfield
    bool tapPending_ = false;  // a tap was pressed last frame: release it now
    engine::Vec2 tapAt_{};
    engine::Vec2 finger_{};
    engine::Vec2 target_{0, -1};
    float panelSeconds_ = 0;
    float strikeClock_ = 0;  // seconds into the current strike-and-lift turn
    int turn_ = 0;           // strike-and-lift turns so far (a chained part swings in from alternate sides)
    int starts_ = 0, retries_ = 0, drags_ = 0, targetsTried_ = 0;
    std::vector<engine::Vec2> drains_;
    uint64_t levelMark_ = 0;  // the exit zone the drains were read from
    engine::Vec2 parking_{0, -1};
    // Per target: seconds spent on it, and the level time until which it is left alone.
    struct Effort {
        float seconds = 0;
        double restUntil = 0;
    };
    std::map<uint64_t, Effort> efforts_;
    uint64_t current_ = 0;  // the target being gone for
};

}  // namespace tools
