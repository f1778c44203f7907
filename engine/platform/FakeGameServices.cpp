/*
 * Records calls and queues their answers, with success fixed at the moment of the call; changing
 * the switches afterwards does not alter a queued answer.
 */
#include "engine/platform/FakeGameServices.h"

namespace engine {

void FakeGameServices::signIn(std::function<void(bool)> done) {
    ++signInCount;
    bool ok = signInSucceeds;
    due_.push_back([this, ok, done = std::move(done)] {
        if (ok) signedIn = true;
        if (done) done(ok);
    });
}

void FakeGameServices::reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) {
    reports.push_back({score, board});
    bool ok = reportSucceeds && signedIn;
    due_.push_back([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void FakeGameServices::releaseCallbacks() {
    while (!due_.empty()) {
        auto fn = std::move(due_.front());
        // Removed before it runs, so a callback may queue another, which this same loop then runs.
        due_.pop_front();
        fn();
    }
}

}  // namespace engine
