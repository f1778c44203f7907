// The engine finds its subsystems by type and owns every module's state: what one engine leaves behind
// (held touches and keys, queued events, an app pause) is never seen by the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/platform/App.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

std::vector<std::string> destroyed;

struct First : Subsystem {
    const char* name() const override { return "first"; }
    ~First() override {
        destroyed.push_back(std::string("first sees itself: ") +
                            (Engine::current().subsystem<First>() == this ? "yes" : "no"));
    }
};
struct Second : Subsystem {
    const char* name() const override { return "second"; }
    // Still there while the one added after it goes; the one added before is gone by the time it goes.
    ~Second() override {
        destroyed.push_back(std::string("second sees first: ") +
                            (Engine::current().subsystem<First>() ? "yes" : "no"));
    }
};
struct NeverAdded : Subsystem {
    const char* name() const override { return "never"; }
};

}  // namespace

TEST(EngineSubsystems, FoundByTheTypeTheyWereAddedAsAndDroppedInReverseOrder) {
    destroyed.clear();
    {
        Engine engine;
        Second& second = engine.addSubsystem(std::make_unique<Second>());
        First& first = engine.addSubsystem(std::make_unique<First>());
        EXPECT_EQ(engine.subsystem<First>(), &first);
        EXPECT_EQ(engine.subsystem<Second>(), &second);
        EXPECT_EQ(engine.subsystem<NeverAdded>(), nullptr);
        ASSERT_EQ(engine.subsystems().size(), 2u);
        EXPECT_EQ(engine.subsystems()[0].get(), &second);  // frame order is the order of adding
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"first sees itself: yes", "second sees first: no"}));
}

TEST(EngineSubsystems, ANewEngineDoesNotFindTheLastOnesSubsystems) {
    {
        engine::testing::Harness h;
        EXPECT_NE(h.engine().subsystem<RenderSubsystem>(), nullptr);
    }
    Engine bare;
    EXPECT_EQ(bare.subsystem<RenderSubsystem>(), nullptr);
    EXPECT_EQ(RenderSubsystem::instance(), nullptr);
}

TEST(EngineModuleState, WhatOneEngineLeavesIsNotSeenByTheNext) {
    {
        engine::testing::Harness h;
        Input::pointerDown({100, 100}, 0);
        Input::keyPress(Key::Back);
        h.runFrames(1);
        App::notifyPause(true);
        ASSERT_EQ(Input::touchCount(), 1);
        ASSERT_TRUE(App::isPaused());
        // Queued but never sampled: must not reach the next engine either.
        Input::pointerDown({5, 5}, 1);
    }
    engine::testing::Harness h;
    h.runFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::key(Key::Back));
    EXPECT_FALSE(App::isPaused());
    EXPECT_TRUE(App::isFocused());
}

TEST(EngineModuleState, EachStateIsMadeOnFirstUseAndKeptUntilTheEngineEnds) {
    struct Counter {
        int value = 0;
    };
    Engine engine;
    EXPECT_EQ(engine.moduleState<Counter>().value, 0);
    ++engine.moduleState<Counter>().value;
    EXPECT_EQ(Engine::currentModuleState<Counter>().value, 1);
    EXPECT_EQ(&engine.moduleState<Counter>(), &Engine::currentModuleState<Counter>());
}
