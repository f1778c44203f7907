#pragma once
// The game's side of the game-services client (sign-in, leaderboard, score reports). Results arrive on
// the main thread. The leaderboard work connects it to the platform client.
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class PlayServices {
public:
    // Configures the client with its default configuration, debug log on, and makes it the active social
    // platform. No sign-in.
    static void activate();
    static bool isActivated() { return activated_; }
    static bool isAuthenticated();
    // Starts a sign-in; `done` gets the outcome.
    static void signIn(std::function<void(bool success)> done);
    // Opens the leaderboard screen over the game (all boards).
    static void showLeaderboardUI();
    static int leaderboardShowCount() { return leaderboardShows_; }

    static void resetProcessState();

private:
    static bool activated_;
    static int leaderboardShows_;
};

}  // namespace game
