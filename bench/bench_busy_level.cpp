// A busy level: the real E1 under the bot, its launchers throwing the real item prefabs once a frame until
// 1,000 dynamic bodies are alive, then only as fast as things leave through the drain, so the count holds
// at 1,000. Drawing is off: this times update + physics. After the fill, 600 frames (10 s) are timed one by
// one; every 60th frame the Box2D world is copied body for body (shapes, mass, velocities, sleep, damping,
// bullet flags, the rope pieces' revolute joints) into a world of its own with a listener that only counts,
// and that raw world is stepped 10 times with the engine's step and iterations: "raw Box2D stepping the
// same bodies" (with Box2D's own continuous pass, as a plain Box2D game has it). At the same moments the
// engine's own world is stepped once more by Box2D directly, its listener detached (no engine code at all,
// and no continuous pass: the engine sweeps fast and deeply pressed bodies itself after each step): that
// shows how much of the gap is the layer and how much is Box2D on the long-lived world.
// The same raw copy is also stepped without continuous collision, which shows its share.
// Goal: frame median <= 8 ms, and the time per physics step <= 1.5x the raw step median.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "E1Run.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"
#include "game/level/MainScript.h"
#include "game/level/ShotBallMachine.h"
#include "tools/Bot.h"

namespace {

constexpr int kTarget = 1000;
constexpr int kTimedFrames = 600;
constexpr int kRawEvery = 60;
constexpr int kRawSteps = 10;

int dynamicBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody;
    return n;
}

struct CountingListener : b2ContactListener {
    long begins = 0;
    double impulse = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void PostSolve(b2Contact*, const b2ContactImpulse* ci) override {
        for (int i = 0; i < ci->count; ++i) impulse += ci->normalImpulses[i];
    }
};

// Milliseconds per step of a raw copy of `source`; `continuous` off shows what continuous collision costs.
double rawStepMs(b2World& source, bool continuous) {
    b2World raw(source.GetGravity());
    CountingListener listener;
    raw.SetContactListener(&listener);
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
        b2Body* copy = raw.CreateBody(&def);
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
    // The rope pieces hang together by revolute joints; the copy keeps them.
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
        raw.CreateJoint(&jd);
    }
    raw.SetContinuousPhysics(continuous);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRawSteps; ++i)
        raw.Step(engine::PhysicsWorld::kStep, engine::PhysicsWorld::kVelocityIterations,
                 engine::PhysicsWorld::kPositionIterations);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
           kRawSteps;
}

using bench::percentile;

void BM_E1_ThousandLiveBodies(benchmark::State& state) {
    for (auto _ : state) {
        bench::E1Run run(/*draw=*/false);
        auto& h = run.h;
        auto& bot = run.bot;
        engine::PhysicsWorld& physics = engine::SceneManager::activeScene().extension<engine::PhysicsWorld>();
        b2World& world = physics.box2d();

        // Every item of the level's records, thrown in turn, so the pile is the level's mix and not one kind.
        std::vector<engine::Ref<engine::GameObject>> items;
        if (auto* main = engine::GameObject::findObjectOfType<game::MainScript>())
            for (auto& record : main->listLevel)
                if (record.item) items.push_back(record.item);
        size_t next = 0;
        // The launchers throw once a frame while the level is short of bodies and rest while it is full.
        auto frame = [&] {
            bool want = dynamicBodies(world) < kTarget;
            for (auto* m : engine::GameObject::findObjectsOfType<game::ShotBallMachine>()) {
                m->timeDelayShot = float(h.frameTime());
                if (!items.empty()) m->ball = items[next++ % items.size()];
                m->setEnabled(want);
            }
            bot.update(float(h.frameTime()));
            auto t0 = std::chrono::steady_clock::now();
            h.runFrames(1);
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        int fill = 0;
        while (dynamicBodies(world) < kTarget && fill < 60 * 120) frame(), ++fill;
        std::vector<double> ms, raw, rawDiscrete, direct;
        long contacts = 0, touching = 0, continuousPairs = 0, samples = 0, swept = 0, stopped = 0, lifted = 0;
        std::vector<int> live;
        const long steps0 = physics.stepCount();
        for (int f = 0; f < kTimedFrames; ++f) {
            ms.push_back(frame());
            live.push_back(dynamicBodies(world));
            if (f % kRawEvery == 0) {
                const engine::ContinuousCollision& sweep = physics.continuousCollision();
                swept += sweep.swept();
                stopped += sweep.stopped();
                lifted += sweep.lifted();
                raw.push_back(rawStepMs(world, true));
                rawDiscrete.push_back(rawStepMs(world, false));
                b2ContactListener* listener = world.GetContactManager().m_contactListener;
                world.SetContactListener(nullptr);
                auto t0 = std::chrono::steady_clock::now();
                world.Step(engine::PhysicsWorld::kStep, engine::PhysicsWorld::kVelocityIterations,
                           engine::PhysicsWorld::kPositionIterations);
                direct.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                world.SetContactListener(listener);
                // Box2D's continuous pass checks every contact of the world for each time-of-impact event, and
                // the events come from the pairs with a static (or kinematic) body: how many of each there are.
                for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
                    ++contacts;
                    touching += c->IsTouching();
                    b2Body *a = c->GetFixtureA()->GetBody(), *b = c->GetFixtureB()->GetBody();
                    continuousPairs += !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor() &&
                                       (a->GetType() != b2_dynamicBody || b->GetType() != b2_dynamicBody ||
                                        a->IsBullet() || b->IsBullet());
                }
                ++samples;
            }
        }
        double median = percentile(ms, 0.5), rawMedian = percentile(raw, 0.5);
        // A frame of 1/60 s runs 0 or 1 steps of 0.02 s: the ratio is taken per step, over the whole run.
        double total = 0;
        for (double m : ms) total += m;
        double perStep = total / double(std::max(1L, physics.stepCount() - steps0));
        state.counters["fill_frames"] = fill;
        state.counters["live_median"] = percentile(std::vector<double>(live.begin(), live.end()), 0.5);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = percentile(ms, 0.99);
        state.counters["raw_step_ms"] = rawMedian;
        state.counters["ms_per_step"] = perStep;
        state.counters["raw_step_discrete_ms"] = percentile(rawDiscrete, 0.5);
        state.counters["contacts"] = double(contacts) / double(samples);
        state.counters["ratio"] = perStep / rawMedian;
        std::printf(
            "busy E1: %.0f live bodies (median), filled in %d frames; update + physics median %.2f ms, p99 %.2f "
            "ms; %.2f ms per physics step against raw Box2D on the same bodies %.2f ms: ratio %.2f (goals <= 8 ms, <= 1.5)\n",
            percentile(std::vector<double>(live.begin(), live.end()), 0.5), fill, median,
            percentile(ms, 0.99), perStep, rawMedian, perStep / rawMedian);
        state.counters["direct_step_ms"] = percentile(direct, 0.5);
        std::printf(
            "busy E1: the engine's own world stepped by Box2D alone %.2f ms; raw copy without continuous "
            "collision %.2f ms a step; %ld contacts (%ld touching), %ld of "
            "them with a static or kinematic body (means of %ld samples)\n",
            percentile(direct, 0.5), percentile(rawDiscrete, 0.5), contacts / samples, touching / samples,
            continuousPairs / samples, samples);
        std::printf(
            "busy E1: the engine's sweep, a step: %.1f fast bodies swept, %.1f stopped at an impact, %.1f "
            "lifted out of a static or kinematic shape\n",
            double(swept) / double(samples), double(stopped) / double(samples),
            double(lifted) / double(samples));
        game::resetProcessState();
    }
}

}  // namespace

BENCHMARK(BM_E1_ThousandLiveBodies)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
