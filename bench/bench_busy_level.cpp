// A busy level against raw Box2D doing the same work: the real E1 under the bot held at 250, 500, 1,000 and
// 2,000 live bodies by its launchers (BusyE1.h), drawing off. After the fill and 2 s more, the Box2D world is
// copied body for body (shapes, mass, velocities, sleep, damping, bullet flags, the rope pieces' revolute
// joints) into a world of its own with a listener that only counts; five copies, 2 s of play apart. Like for
// like: the copy steps with Box2D's continuous pass off, as the engine's world does (the engine then sweeps
// its fast bodies itself, the copy does not: the table says so); it is warmed by 20 steps of its own before
// it is timed, as the engine's world is warm from play; and the two take turns of 5 steps, the copy first
// in one turn and the engine first in the next, so that a change in the machine's load falls on both alike.
// The engine's turn is whole frames (update + physics) until it has stepped 5 times, and its time per step
// is set against the copy's over the same turns. Goal: engine / raw <= 1.25 at every size.
// A second copy is made in a world aged first (RawCopy::age): a fresh copy's bodies, shapes and contacts
// lie side by side in memory in the order they were made, a long-lived world's lie scattered by minutes of
// creations and removals, and Box2D's step walks them all. And Box2D's step is timed alone on the engine's
// own world, without the engine's passes around it. The four take turns, each first in its turn.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BusyE1.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/ReferencePit.h"
#include "game/Game.h"

namespace {

constexpr int kSamples = 5;
constexpr int kFramesBetween = 120;
constexpr int kWarmSteps = 20;
constexpr int kTurns = 10;
constexpr int kTurnSteps = 5;

struct CountingListener : b2ContactListener {
    long begins = 0;
    double impulse = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void PostSolve(b2Contact*, const b2ContactImpulse* ci) override {
        for (int i = 0; i < ci->count; ++i) impulse += ci->normalImpulses[i];
    }
};

// A world of its own holding a copy of `source`'s bodies and rope joints, Box2D's continuous pass as the
// engine's world has it (off).
struct RawCopy {
    b2World world;
    CountingListener listener;

    explicit RawCopy(b2World& source, bool aged = false) : world(source.GetGravity()) {
        world.SetContactListener(&listener);
        world.SetContinuousPhysics(source.GetContinuousPhysics());
        if (aged) age(int(source.GetBodyCount()) * 4);
        std::unordered_map<const b2Body*, b2Body*> copies;
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world.CreateBody(&def);
            copies[b] = copy;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            b2MassData mass;
            b->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
        }
        for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
            if (j->GetType() != e_revoluteJoint) continue;
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef jd;
            jd.bodyA = copies[r->GetBodyA()];
            jd.bodyB = copies[r->GetBodyB()];
            if (!jd.bodyA || !jd.bodyB) continue;
            jd.localAnchorA = r->GetLocalAnchorA();
            jd.localAnchorB = r->GetLocalAnchorB();
            jd.referenceAngle = r->GetReferenceAngle();
            jd.enableLimit = r->IsLimitEnabled();
            jd.lowerAngle = r->GetLowerLimit();
            jd.upperAngle = r->GetUpperLimit();
            jd.enableMotor = r->IsMotorEnabled();
            jd.motorSpeed = r->GetMotorSpeed();
            jd.maxMotorTorque = r->GetMaxMotorTorque();
            jd.collideConnected = r->GetCollideConnected();
            world.CreateJoint(&jd);
        }
    }
    // Ages the world's memory as minutes of play age the engine's: `count` bodies of the level's kinds of
    // shape, in heaps that touch, are made and stepped once (so contacts are made too), then removed in a
    // shuffled order. Box2D hands freed memory and tree nodes out again last-freed first, so the copy's
    // bodies, shapes, contacts and proxies then lie scattered as a long-lived world's do, not side by side
    // in the order they were made.
    void age(int count) {
        std::vector<b2Body*> made;
        made.reserve(size_t(count));
        b2CircleShape circle;
        circle.m_radius = 0.2f;
        b2PolygonShape box;
        box.SetAsBox(0.2f, 0.15f);
        for (int i = 0; i < count; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Heaps of 8, 50 m apart and far from the level.
            def.position.Set(1000.0f + 50.0f * float(i / 8) + 0.1f * float(i % 8),
                             1000.0f + 0.05f * float(i % 8));
            b2Body* b = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = i % 2 ? static_cast<const b2Shape*>(&circle) : &box;
            fd.density = 1;
            b->CreateFixture(&fd);
            made.push_back(b);
        }
        world.Step(engine::PhysicsWorld::kStep, engine::PhysicsWorld::kVelocityIterations,
                   engine::PhysicsWorld::kPositionIterations);
        std::mt19937 shuffle(7);
        std::shuffle(made.begin(), made.end(), shuffle);
        for (b2Body* b : made) world.DestroyBody(b);
        listener = CountingListener{};
    }
    void step() {
        world.Step(engine::PhysicsWorld::kStep, engine::PhysicsWorld::kVelocityIterations,
                   engine::PhysicsWorld::kPositionIterations);
    }
};

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Row {
    int bodies = 0;
    double live = 0, frameMedian = 0, frameP99 = 0, engineStep = 0, rawStep = 0;
    double ratioMin = 0, ratioMedian = 0, ratioMax = 0;
    double agedStep = 0, agedRatioMin = 0, agedRatioMedian = 0, agedRatioMax = 0;
    double aloneStep = 0, aloneRatio = 0;
    double swept = 0, stopped = 0, lifted = 0, awake = 0;
};

Row measure(int bodies) {
    Row row;
    row.bodies = bodies;
    bench::BusyE1 busy(/*draw=*/false, bodies);
    busy.fill();
    for (int f = 0; f < kFramesBetween; ++f) busy.frame();
    std::vector<double> ratios, agedRatios, aloneRatios, frames, engineSteps, rawSteps, agedSteps, aloneSteps,
        live;
    double swept = 0, stopped = 0, lifted = 0, awake = 0;
    long sweeps = 0;
    for (int sample = 0; sample < kSamples; ++sample) {
        b2World& world = busy.physics.box2d();
        RawCopy raw(world), aged(world, /*aged=*/true);
        for (int i = 0; i < kWarmSteps; ++i) raw.step(), aged.step();
        double rawMs = 0, agedMs = 0, aloneMs = 0, engineMs = 0;
        long engineStepsTaken = 0;
        auto copyTurn = [&](RawCopy& copy, double& ms) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kTurnSteps; ++i) copy.step();
            ms += msSince(t0);
        };
        auto engineTurn = [&] {
            const long target = busy.physics.stepCount() + kTurnSteps;
            while (busy.physics.stepCount() < target) {
                const long before = busy.physics.stepCount();
                const double ms = busy.frame();
                frames.push_back(ms);
                engineMs += ms;
                engineStepsTaken += busy.physics.stepCount() - before;
                const engine::ContinuousCollision& sweep = busy.physics.continuousCollision();
                swept += sweep.swept();
                stopped += sweep.stopped();
                lifted += sweep.lifted();
                ++sweeps;
            }
        };
        // Box2D's step alone on the engine's own world, the engine's passes around it left out (what they
        // would have delivered is delivered by the engine's next step).
        auto aloneTurn = [&] {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kTurnSteps; ++i)
                world.Step(engine::PhysicsWorld::kStep, engine::PhysicsWorld::kVelocityIterations,
                           engine::PhysicsWorld::kPositionIterations);
            aloneMs += msSince(t0);
        };
        // Each of the four goes first, second, third and fourth in turn.
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int k = 0; k < 4; ++k) {
                switch ((turn + k) % 4) {
                    case 0: engineTurn(); break;
                    case 1: copyTurn(raw, rawMs); break;
                    case 2: copyTurn(aged, agedMs); break;
                    default: aloneTurn(); break;
                }
            }
        }
        const double e = engineMs / double(engineStepsTaken), r = rawMs / double(kTurns * kTurnSteps),
                     a = agedMs / double(kTurns * kTurnSteps), alone = aloneMs / double(kTurns * kTurnSteps);
        engineSteps.push_back(e);
        rawSteps.push_back(r);
        agedSteps.push_back(a);
        ratios.push_back(e / r);
        agedRatios.push_back(e / a);
        aloneSteps.push_back(alone);
        aloneRatios.push_back(alone / r);
        live.push_back(busy.live());
        awake += engine::testing::awakeDynamicBodies(world);
        for (int f = 0; f < kFramesBetween; ++f) busy.frame();
    }
    row.live = bench::percentile(live, 0.5);
    row.frameMedian = bench::percentile(frames, 0.5);
    row.frameP99 = bench::percentile(frames, 0.99);
    row.engineStep = bench::percentile(engineSteps, 0.5);
    row.rawStep = bench::percentile(rawSteps, 0.5);
    row.ratioMin = bench::percentile(ratios, 0);
    row.ratioMedian = bench::percentile(ratios, 0.5);
    row.ratioMax = bench::percentile(ratios, 1);
    row.agedStep = bench::percentile(agedSteps, 0.5);
    row.agedRatioMin = bench::percentile(agedRatios, 0);
    row.agedRatioMedian = bench::percentile(agedRatios, 0.5);
    row.agedRatioMax = bench::percentile(agedRatios, 1);
    row.aloneStep = bench::percentile(aloneSteps, 0.5);
    row.aloneRatio = bench::percentile(aloneRatios, 0.5);
    row.swept = swept / double(sweeps);
    row.stopped = stopped / double(sweeps);
    row.lifted = lifted / double(sweeps);
    row.awake = awake / kSamples;
    game::resetProcessState();
    return row;
}

void BM_E1_BusyAgainstRawBox2d(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Row> rows;
        for (int bodies : {250, 500, 1000, 2000}) rows.push_back(measure(bodies));
        std::printf(
            "\n| live bodies | frame, update + physics, median / p99 (ms) | engine, Box2D's continuous pass off and its "
            "own sweep on, update + physics per step (ms) | raw Box2D on a copy, continuous pass off, warmed, per "
            "step (ms) | engine / raw, median (min-max of %d) | raw Box2D on an aged copy, per step (ms) | engine / "
            "aged raw, median (min-max) | Box2D's step alone on the engine's world (ms) | it / raw on the fresh copy | awake bodies | swept / stopped / lifted a step "
            "|\n|---|---|---|---|---|---|---|---|---|---|---|\n",
            kSamples);
        for (const Row& r : rows) {
            std::printf(
                "| %.0f | %.2f / %.2f | %.3f | %.3f | %.2f (%.2f-%.2f) | %.3f | %.2f (%.2f-%.2f) | %.3f | %.2f | %.0f | %.1f / "
                "%.2f / %.2f |\n",
                r.live, r.frameMedian, r.frameP99, r.engineStep, r.rawStep, r.ratioMedian, r.ratioMin,
                r.ratioMax, r.agedStep, r.agedRatioMedian, r.agedRatioMin, r.agedRatioMax, r.aloneStep,
                r.aloneRatio, r.awake, r.swept, r.stopped, r.lifted);
            state.counters["ratio_" + std::to_string(r.bodies)] = r.ratioMedian;
            state.counters["aged_ratio_" + std::to_string(r.bodies)] = r.agedRatioMedian;
        }
    }
}

}  // namespace

BENCHMARK(BM_E1_BusyAgainstRawBox2d)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
