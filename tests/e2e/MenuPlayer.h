#pragma once
// A player at the real main menu: a fresh data folder, a web server on 127.0.0.1 as the internet clock,
// taps that go through the input like a finger's. Drawing is off: taps land on the layout, not on pixels.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "../game/ClockServer.h"
#include "../game/GameHarness.h"
#include "PlayerTaps.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Config.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/MapManager.h"

namespace gametest {

class MenuPlayer : public ::testing::Test {
protected:
    ClockServer clock{*engine::DateTime::fromParts(2026, 6, 1, 9, 0, 0)};
    std::unique_ptr<GameHarness> h;

    void SetUp() override {
        engine::testing::HarnessOptions o;
        o.seed = 7;
        o.frameTime = 1.0 / 30.0;
        h = std::make_unique<GameHarness>(o);
        engine::Config::set("clock.server", clock.url());  // after the engine has read the content's config
        engine::RenderSubsystem::instance()->setDrawingEnabled(false);
    }
    void TearDown() override { h.reset(); }

    // The main menu, loaded again, with its hub's clock fetched from the server.
    void toMenu() {
        ASSERT_TRUE(h->loadScene("MainMenu"));
        ASSERT_TRUE(runUntilAnswered(*h, [] {
            return game::MapManager::instance && game::MapManager::instance->isTimeLoaded();
        })) << "the menu's hub did not load the clock";
    }
    // A player's tap on the middle of `go` (pressed in one frame, released in the next).
    void tap(engine::GameObject* go) { gametest::tap(*h, go); }
};

}  // namespace gametest
