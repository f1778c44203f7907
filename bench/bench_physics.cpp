// The engine's physics layer against raw Box2D on the reference scene: 1,000 bodies (half boxes 0.4×0.4,
// half circles of radius 0.2, density 1, friction 0.2, no damping) dropped in rows of 60 at 0.6 spacing
// into a pit 40 wide (ground at y −6, walls at x ±20: one static body with three boxes); 100 warm-up steps,
// then 1,500 timed steps of 0.02 s with 8 velocity and 3 position iterations. Both sides hear every contact
// the same way: the raw world's listener counts contact begins and sums the PostSolve normal impulses; on
// the engine side every body carries a behaviour that counts its enters and sums the impact of its enter
// and stay calls.
//
// The two sides must move the same bodies the same way, or the figure compares two different piles (a
// pile that falls asleep sooner is cheaper): the bench checks that every body ends where it ends in raw
// Box2D, bit for bit, and says so. The engine keeps fast bodies from tunnelling with its own sweep in place
// of Box2D's continuous pass, which moves the pile differently; so the layer is measured with Box2D's pass
// switched back on (the same motion as raw Box2D), and the engine as it ships is measured beside it.
//
// The two sides live side by side in one process and take turns, 50 steps at a time (raw then engine,
// then engine then raw, ...), so a change in the machine's load falls on both alike; each turn of the
// engine is set against the raw turn beside it over the same 50 steps of the same pile. The figure is
// the median of those ratios over five repetitions of the whole scene. Goal: ≤ 1.10.
//
// A second bench counts the steps until the pit's pile is asleep, raw Box2D (its continuous pass on, as a
// plain Box2D game has it) against the engine as it ships (its own sweep), at 250, 500, 1,000 and 2,000
// bodies: a pile kept awake costs every step. A pile settles chaotically, so the same drop shifted a
// centimetre or a few sideways falls asleep at another step: each size is dropped five times (shifted 0 to
// 4 cm) and the table gives the unshifted drop and the medians of the five.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ReferencePit.h"

using namespace engine;

namespace {
constexpr int kBodies = 1000;
constexpr int kWarmUp = 100;
constexpr int kSteps = 1500;
constexpr int kTurn = 50;  // steps per turn
constexpr int kRepetitions = 5;

struct Heard {
    long begins = 0;
    double impulse = 0;
};

// Where a dynamic body is.
struct Pose {
    float x, y, angle;
    bool operator==(const Pose&) const = default;
};
using Poses = std::vector<Pose>;
Pose poseOf(const b2Body* b) { return {b->GetPosition().x, b->GetPosition().y, b->GetAngle()}; }

struct RawListener : b2ContactListener {
    Heard heard;
    void BeginContact(b2Contact*) override { ++heard.begins; }
    void PostSolve(b2Contact*, const b2ContactImpulse* ci) override {
        for (int i = 0; i < ci->count; ++i) heard.impulse += ci->normalImpulses[i];
    }
};

class RawSide {
public:
    RawSide() : pit_(kBodies) { pit_.world().SetContactListener(&listener_); }
    void step() { pit_.step(); }
    const Heard& heard() const { return listener_.heard; }
    Poses poses() const {
        Poses out;
        for (const b2Body* b : pit_.bodies()) out.push_back(poseOf(b));
        return out;
    }

private:
    testing::RawPit pit_;
    RawListener listener_;
};

Heard gEngineHeard;
struct ContactListener : Behaviour {
    void onCollisionEnter(const Collision2D& c) override {
        ++gEngineHeard.begins;
        gEngineHeard.impulse += c.impactForce();
    }
    void onCollisionStay(const Collision2D& c) override { gEngineHeard.impulse += c.impactForce(); }
};

class EnginePit {
public:
    // `box2dContinuous`: Box2D's own continuous pass instead of the engine's sweep.
    explicit EnginePit(bool box2dContinuous) {
        if (auto* render = h_.engine().subsystem<RenderSubsystem>()) render->setDrawingEnabled(false);
        bodies_ = testing::buildEnginePit(kBodies);
        for (Rigidbody2D* rb : bodies_) rb->gameObject().addComponent<ContactListener>();
        world_ = &SceneManager::activeScene().extension<PhysicsWorld>();
        if (box2dContinuous) {
            world_->setContinuous(false);
            world_->box2d().SetContinuousPhysics(true);
        }
        world_->flush();
        gEngineHeard = {};
    }
    void step() { world_->step(); }
    const Heard& heard() const { return gEngineHeard; }
    Poses poses() const {
        Poses out;
        for (const Rigidbody2D* rb : bodies_)
            out.push_back(poseOf(engine::detail::PhysicsAccess::box2dBody(*rb)));
        return out;
    }

private:
    testing::Harness h_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
};

// Milliseconds for `steps` steps.
template <class Side>
double timed(Side& side, int steps) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) side.step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LayerAgainstRawBox2d(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> ratios, rawMs, engMs, shippedRatios, shippedMs;
        Heard rawHeard, engHeard;
        int same = 0;
        for (int r = 0; r < kRepetitions; ++r) {
            // One engine at a time: the engine as it ships takes its turns after the layer's.
            auto raw = std::make_unique<RawSide>();
            {
                auto eng = std::make_unique<EnginePit>(true);
                for (int i = 0; i < kWarmUp; ++i) raw->step(), eng->step();
                for (int turn = 0; turn < kSteps / kTurn; ++turn) {
                    double rawTurn, engTurn;
                    if (turn % 2 == 0) {
                        rawTurn = timed(*raw, kTurn);
                        engTurn = timed(*eng, kTurn);
                    } else {
                        engTurn = timed(*eng, kTurn);
                        rawTurn = timed(*raw, kTurn);
                    }
                    ratios.push_back(engTurn / rawTurn);
                    rawMs.push_back(rawTurn / kTurn);
                    engMs.push_back(engTurn / kTurn);
                }
                Poses rawPoses = raw->poses(), engPoses = eng->poses();
                same = 0;
                for (size_t i = 0; i < rawPoses.size() && i < engPoses.size(); ++i)
                    same += rawPoses[i] == engPoses[i];
                rawHeard = raw->heard();
                engHeard = eng->heard();
            }
            raw = std::make_unique<RawSide>();
            auto shipped = std::make_unique<EnginePit>(false);
            for (int i = 0; i < kWarmUp; ++i) raw->step(), shipped->step();
            for (int turn = 0; turn < kSteps / kTurn; ++turn) {
                double rawTurn, engTurn;
                if (turn % 2 == 0) {
                    rawTurn = timed(*raw, kTurn);
                    engTurn = timed(*shipped, kTurn);
                } else {
                    engTurn = timed(*shipped, kTurn);
                    rawTurn = timed(*raw, kTurn);
                }
                shippedRatios.push_back(engTurn / rawTurn);
                shippedMs.push_back(engTurn / kTurn);
            }
        }
        double ratio = median(ratios);
        state.counters["raw_ms_per_step"] = median(rawMs);
        state.counters["engine_ms_per_step"] = median(engMs);
        state.counters["ratio"] = ratio;
        state.counters["raw_begins"] = double(rawHeard.begins);
        state.counters["engine_enters"] = double(engHeard.begins);
        state.counters["bodies_as_raw"] = same;
        state.counters["shipped_ms_per_step"] = median(shippedMs);
        state.counters["shipped_ratio"] = median(shippedRatios);
        std::printf(
            "physics: %d bodies, %d steps, %d repetitions in turns of %d steps: raw Box2D %.3f ms, engine "
            "%.3f ms a step (medians); median ratio of the turns %.3f (goal <= 1.10)\n",
            kBodies, kSteps, kRepetitions, kTurn, median(rawMs), median(engMs), ratio);
        std::printf(
            "physics: %d of %d bodies end where raw Box2D's do%s\n", same, kBodies,
            same == kBodies ? "" : ": the two sides simulate different motion, the ratio is not the layer's");
        std::printf(
            "physics: the engine as it ships (its own sweep for fast bodies in place of Box2D's continuous "
            "pass, so other motion): %.3f ms a step, median ratio of the turns %.3f\n",
            median(shippedMs), median(shippedRatios));
    }
}
BENCHMARK(BM_LayerAgainstRawBox2d)->Iterations(1)->Unit(benchmark::kSecond);

// Steps until the pile is asleep (-1: not within the limit).
int rawSleepStep(int bodies, float shift) {
    testing::RawPit raw(bodies, /*continuous=*/true, shift);
    return testing::stepsUntilAsleep(
        raw.world(), [&] { raw.step(); }, 30000);
}
int engineSleepStep(int bodies, float shift) {
    testing::Harness h;
    if (auto* render = h.engine().subsystem<RenderSubsystem>()) render->setDrawingEnabled(false);
    testing::buildEnginePit(bodies, shift);
    PhysicsWorld& world = SceneManager::activeScene().extension<PhysicsWorld>();
    world.flush();
    return testing::stepsUntilAsleep(
        world.box2d(), [&] { world.step(); }, 30000);
}

void BM_PileFallsAsleep(benchmark::State& state) {
    constexpr int kShifts = 5;
    for (auto _ : state) {
        std::printf(
            "pile asleep after (steps of 0.02 s): bodies | raw Box2D | engine | engine/raw | "
            "raw, median of %d shifted drops (range) | engine, the same | engine/raw of the medians\n",
            kShifts);
        for (int bodies : {250, 500, 1000, 2000}) {
            std::vector<double> raw, eng;
            for (int k = 0; k < kShifts; ++k) {
                raw.push_back(rawSleepStep(bodies, 0.01f * float(k)));
                eng.push_back(engineSleepStep(bodies, 0.01f * float(k)));
            }
            const auto [rawMin, rawMax] = std::minmax_element(raw.begin(), raw.end());
            const auto [engMin, engMax] = std::minmax_element(eng.begin(), eng.end());
            std::printf(
                "pile asleep after: %d | %.0f | %.0f | %.2f | %.0f (%.0f-%.0f) | %.0f (%.0f-%.0f) | %.2f\n",
                bodies, raw[0], eng[0], eng[0] / raw[0], median(raw), *rawMin, *rawMax, median(eng), *engMin,
                *engMax, median(eng) / median(raw));
            state.counters["raw_" + std::to_string(bodies)] = raw[0];
            state.counters["engine_" + std::to_string(bodies)] = eng[0];
        }
    }
}
BENCHMARK(BM_PileFallsAsleep)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
