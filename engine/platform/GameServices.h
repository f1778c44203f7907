#pragma once
// The game-services client: configure and activate, the signed-in query, sign-in, score reports to a
// leaderboard, and the leaderboard and achievements screens. Completion callbacks run on the main
// thread at the next frame boundary, never inside the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Renderer;

class GameServices {
public:
    virtual ~GameServices() = default;
    // Configures the client with its defaults and makes it the active one; no sign-in yet.
    virtual void activate(bool debugLogging) = 0;
    virtual bool isActivated() const = 0;
    virtual bool isSignedIn() const = 0;
    // Signs the local player in; `done(success)`.
    virtual void signIn(std::function<void(bool)> done) = 0;
    // Reports a score to a board; `done(success)` (false when not signed in).
    virtual void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) = 0;
    // Opens the leaderboard screen: every board when `board` is empty, else that one.
    virtual void showLeaderboard(const std::string& board = "") = 0;
    virtual void showAchievements() = 0;

    // Delivers due callbacks; the engine calls it each frame with real seconds.
    virtual void update(double realSeconds) { (void)realSeconds; }
    // Draws an open screen (desktop only), in screen pixels.
    virtual void draw(Renderer& renderer) { (void)renderer; }
    // A tap at a screen position; true when an open screen took it.
    // An open screen takes every tap (it is modal); the engine hands it those that begin while it is open.
    virtual bool handleTap(Vec2 screen) {
        (void)screen;
        return false;
    }
    // The back key while a screen is open: it closes; true when a screen took the key.
    virtual bool handleBack() { return false; }
    virtual bool isShowingScreen() const { return false; }

    // The client of the running engine.
    static GameServices& current();
    // Replaces it (tests); the engine owns it. Null restores the default.
    static void install(std::unique_ptr<GameServices> services);
};

}  // namespace engine
