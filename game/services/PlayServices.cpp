#include "game/services/PlayServices.h"

#include "engine/object/Log.h"

namespace game {

bool PlayServices::activated_ = false;
int PlayServices::leaderboardShows_ = 0;

void PlayServices::activate() {
    if (activated_) return;
    activated_ = true;
    engine::Log::debug("services: game services configured (default configuration, debug log on) and active");
}

// Without a platform client nobody is signed in and a sign-in fails at once.
bool PlayServices::isAuthenticated() { return false; }

void PlayServices::signIn(std::function<void(bool)> done) {
    if (done) done(false);
}

void PlayServices::showLeaderboardUI() {
    ++leaderboardShows_;
    engine::Log::debug("services: leaderboard screen asked for");
}

void PlayServices::resetProcessState() {
    activated_ = false;
    leaderboardShows_ = 0;
}

}  // namespace game
