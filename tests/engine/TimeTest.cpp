// Fixed steps, scaled time and routines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/time/Random.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class StepCounter : public Behaviour {
public:
    int steps = 0;
    // Counts calls, so the total after a run is the number of fixed steps the engine took.
    void fixedUpdate() override { ++steps; }
};

struct StepCase {
    // Seconds each frame lasts before scaling.
    double frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, StepsFollowScaledTime) {
    auto c = GetParam();
    engine::testing::HarnessOptions o;
    o.frameTime = c.frameTime;
    engine::testing::Harness h(o);
    auto& counter = h.createObject("c").addComponent<StepCounter>();
    // Set before the first frame, so the whole run is counted at one scale.
    Time::setTimeScale(c.timeScale);
    h.runFrames(c.frames);
    EXPECT_EQ(counter.steps, c.expectedSteps);
}

// Expected steps are frames * min(frameTime, 1/3) * timeScale / 0.02. At 0.05 s a frame is worth
// 2.5 steps, so 20 frames give 50 and the halves must carry over between frames. Three frames of 1
// s count as 1/3 s each, again 1 s and 50 steps.
INSTANTIATE_TEST_SUITE_P(Engine, FixedSteps,
                         ::testing::Values(StepCase{1.0 / 60, 1.0f, 60, 50},   // 1 s → 50 steps
                                           StepCase{1.0 / 50, 1.0f, 50, 50},   // one step per frame
                                           StepCase{0.05, 1.0f, 20, 50},       // 2 or 3 steps per frame
                                           StepCase{1.0 / 60, 0.1f, 600, 50},  // paused: a tenth
                                           StepCase{1.0 / 60, 0.0f, 600, 0},   // frozen
                                           StepCase{1.0, 1.0f, 3, 50},         // frame time capped at 1/3 s
                                           StepCase{1.0 / 60, 2.0f, 30, 50}),  // double speed
                         [](const ::testing::TestParamInfo<StepCase>& i) {
                             // gtest needs unique names made of letters, digits and underscores,
                             // so fractions become whole numbers: 1/60 s at scale 0.1 is
                             // "frame16ms_scale1tenths". A new row must differ from the others
                             // after this rounding down.
                             return "frame" + std::to_string(int(i.param.frameTime * 1000)) + "ms_scale" +
                                    std::to_string(int(i.param.timeScale * 10)) + "tenths";
                         });

TEST(Time, LevelTimeRestartsWithTheScene) {
    engine::testing::Harness h;
    h.runFor(1.0);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0, 1e-6);
    h.loadScene("Next", [](Scene&) {});
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-6);
    // The total time runs on across the scene change; just the level's own clock starts again.
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
}

// ---- routines ---------------------------------------------------------------------------------------

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    // The mark is written after the wait, so an empty log means that the routine has not resumed.
    Routine waitThenMark(double s) {
        co_await waitSeconds(s);
        log.push_back("seconds");
    }
    Routine realtimeThenMark(double s) {
        co_await waitRealtime(s);
        log.push_back("realtime");
    }
    // One letter after each kind of wait, so the log shows how far the routine has come.
    Routine steps() {
        log.push_back("a");
        co_await nextFrame();
        log.push_back("b");
        co_await nextFixedStep();
        log.push_back("c");
        co_await endOfFrame();
        log.push_back("d");
    }
    Routine child() {
        co_await waitSeconds(0.1);
        log.push_back("child");
    }
    // Waits for the whole child routine, so "child" must stand before "parent" in the log.
    Routine parent() {
        co_await child();
        log.push_back("parent");
    }
};

struct RoutineCase {
    float timeScale;
    // Counted in scaled seconds, while runSeconds is the length of the run in unscaled ones.
    double wait;
    double runSeconds;
    bool expectDone;
};

class RoutineUnderTimeScale : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineUnderTimeScale, ScaledWaitsFollowTheTimeScale) {
    auto c = GetParam();
    engine::testing::Harness h;
    auto& w = h.createObject("w").addComponent<Waiter>();
    Time::setTimeScale(c.timeScale);
    w.startCoroutine(w.waitThenMark(c.wait));
    // Half the run is enough at every scale, so this mark is expected in all the cases, even when
    // time is frozen.
    w.startCoroutine(w.realtimeThenMark(c.runSeconds / 2));
    h.runFor(c.runSeconds);
    bool done = std::find(w.log.begin(), w.log.end(), "seconds") != w.log.end();
    EXPECT_EQ(done, c.expectDone);
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "realtime"), w.log.end())
        << "real time ignores the scale";
}

// A scaled wait takes wait / timeScale of real time. At 0.1, a wait of 1.0 needs 10 s and misses a
// run of 5, while 0.5 needs 5 s and fits into 5.1. At 0 it never ends.
INSTANTIATE_TEST_SUITE_P(Engine, RoutineUnderTimeScale,
                         ::testing::Values(RoutineCase{1.0f, 1.0, 1.05, true},
                                           RoutineCase{1.0f, 1.0, 0.9, false},
                                           RoutineCase{0.1f, 1.0, 5.0, false},
                                           RoutineCase{0.1f, 0.5, 5.1, true},
                                           RoutineCase{0.0f, 0.5, 5.0, false}),
                         [](const ::testing::TestParamInfo<RoutineCase>& i) {
                             // The index keeps the names apart, as several rows share a time
                             // scale.
                             return "scale" + std::to_string(int(i.param.timeScale * 10)) + "tenths_case" +
                                    std::to_string(i.index);
                         });

TEST(Routines, PhasesResumeInFrameOrder) {
    engine::testing::Harness h;
    auto& w = h.createObject("w").addComponent<Waiter>();
    w.startCoroutine(w.steps());
    EXPECT_EQ(w.log, (std::vector<std::string>{"a"})) << "runs to its first wait inside startCoroutine";
    h.runFrames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"a", "b"}));
    // A frame shorter than the fixed step may contain no step at all, so two frames are given for
    // "c" and the end of frame after it.
    h.runFrames(2);
    EXPECT_EQ(w.log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Routines, ChildRoutineResumesItsParent) {
    engine::testing::Harness h;
    auto& w = h.createObject("w").addComponent<Waiter>();
    w.startCoroutine(w.parent());
    h.runFor(0.2);
    EXPECT_EQ(w.log, (std::vector<std::string>{"child", "parent"}));
    // Both the parent and the child it waited for must be off the list once they have finished.
    EXPECT_EQ(w.routineCount(), 0);
}

TEST(Routines, EndWithoutResumingWhenTheOwnerGoesAway) {
    for (bool destroyIt : {true, false}) {
        SCOPED_TRACE(destroyIt ? "destroyed" : "deactivated");
        engine::testing::Harness h;
        auto& go = h.createObject("w");
        auto& w = go.addComponent<Waiter>();
        w.startCoroutine(w.waitThenMark(0.5));
        // 0.2 s into a wait of 0.5 s, so the routine is still pending when its owner goes.
        h.runFor(0.2);
        std::vector<std::string>* log = &w.log;
        if (destroyIt) {
            destroy(go);
            h.runFor(1.0);
            // The log went with its component, so the destroyed case asks the scheduler instead of
            // reading through the pointer.
            EXPECT_EQ(h.engine().routines().liveCount(), 0);
        } else {
            go.setActive(false);
            h.runFor(1.0);
            EXPECT_TRUE(log->empty());
            go.setActive(true);
            // Longer than the wait that was left, so a routine that had merely been paused would
            // write its mark here.
            h.runFor(1.0);
            EXPECT_TRUE(log->empty()) << "a deactivated object's routines are over, not paused";
        }
    }
}

TEST(Routines, StopOneAndAll) {
    engine::testing::Harness h;
    auto& w = h.createObject("w").addComponent<Waiter>();
    auto a = w.startCoroutine(w.waitThenMark(0.1));
    w.startCoroutine(w.waitThenMark(0.1));
    // The two routines are alike, so the log's size tells the result: one mark means that the
    // handle stopped one and left the other.
    w.stopCoroutine(a);
    h.runFor(0.2);
    EXPECT_EQ(w.log.size(), 1u);
    w.startCoroutine(w.waitThenMark(0.1));
    w.startCoroutine(w.waitThenMark(0.1));
    w.stopAllCoroutines();
    h.runFor(0.2);
    // Still the one mark from before; neither of the two new routines got to write.
    EXPECT_EQ(w.log.size(), 1u);
}

TEST(Routines, RefusedOnAnInactiveObject) {
    engine::testing::Harness h;
    auto& go = h.createObject("w");
    auto& w = go.addComponent<Waiter>();
    go.setActive(false);
    // 0 is the handle of a routine that was not started.
    EXPECT_EQ(w.startCoroutine(w.waitThenMark(0.1)), 0u);
}

TEST(Random, WholeAndFloatDrawsIncludeBothEnds) {
    engine::testing::Harness h;
    bool sawLow = false, sawHigh = false;
    // With three values, 2000 draws make it practically certain that both ends turn up. The float
    // draws are checked for their bounds alone, as hitting an exact end cannot be expected.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLow |= v == 1;
        sawHigh |= v == 3;
        float f = Random::value(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::range(5, 5), 5);
}

TEST(Random, SameSeedSameSequence) {
    // Seeds afresh on each call, so the result does not depend on earlier draws or on which call
    // in a comparison runs first.
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<int> v;
        for (int i = 0; i < 16; ++i) v.push_back(Random::range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

}  // namespace
