#pragma once
// A scriptable game-services client for tests: sign-in and reports succeed or fail as set, calls are
// recorded, and callbacks run at the next frame boundary (or when released, with holdCallbacks).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GameServices.h"

namespace engine {

class FakeGameServices : public GameServices {
public:
    struct Report {
        int64_t score;
        std::string board;
    };
    void activate(bool debugLogging) override {
        ++activateCount;
        debug = debugLogging;
        activated = true;
    }
    bool isActivated() const override { return activated; }
    bool isSignedIn() const override { return signedIn; }
    void signIn(std::function<void(bool)> done) override;
    void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override;
    void showLeaderboard(const std::string& board = "") override { leaderboardsShown.push_back(board); }
    void showAchievements() override { ++achievementsShown; }
    void update(double) override {
        if (!holdCallbacks) releaseCallbacks();
    }
    // Runs every queued callback now.
    void releaseCallbacks();

    bool signInSucceeds = true;
    bool reportSucceeds = true;
    bool holdCallbacks = false;
    bool activated = false, signedIn = false, debug = false;
    int activateCount = 0, signInCount = 0, achievementsShown = 0;
    std::vector<Report> reports;
    std::vector<std::string> leaderboardsShown;

private:
    std::deque<std::function<void()>> due_;
};

}  // namespace engine
