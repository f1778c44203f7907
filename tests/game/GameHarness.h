#pragma once
// The game's test harness: a headless engine with every game component registered and every process-wide
// value of the game back at its launch value.
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"

namespace gametest {

class GameHarness : public engine::testing::Harness {
public:
    explicit GameHarness(engine::testing::HarnessOptions options = {})
        : Harness(prepare(std::move(options))) {}
    ~GameHarness() { game::resetProcessState(); }

private:
    static engine::testing::HarnessOptions prepare(engine::testing::HarnessOptions o) {
        game::registerGame();
        game::resetProcessState();
        return o;
    }
};

// The back key goes down (and up again) in the next frame.
inline void pressBack() {
    engine::Input::keyPress(engine::Key::Back);
    engine::Input::keyRelease(engine::Key::Back);
}

}  // namespace gametest
