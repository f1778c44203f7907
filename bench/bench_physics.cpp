// The engine's physics step against raw Box2D on the same scene: 1,000 dynamic boxes and circles dropped
// into a walled pit, every body carrying a behaviour that hears its contacts. Both run the same 600 steps
// (12 s: the fall, the pile-up and the settling), in turn, three times; the ratio of the totals is printed.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
constexpr int kBodies = 1000;
constexpr int kSteps = 600;
constexpr int kColumns = 25;
constexpr float kSpacing = 0.5f;
constexpr float kHalf = 0.2f;  // box half-size and circle radius

double gEngineSeconds = 0, gRawSeconds = 0;
long gContacts = 0;

Vec2 bodyPosition(int i) { return {(float(i % kColumns) - kColumns / 2.0f) * kSpacing, 1.0f + float(i / kColumns) * kSpacing}; }

struct Pit {
    Vec2 center;
    Vec2 half;
};
const Pit kPit[] = {{{0, -0.5f}, {8, 0.5f}}, {{-7.5f, 10}, {0.5f, 10}}, {{7.5f, 10}, {0.5f, 10}}};

struct ContactCounter : Behaviour {
    void onCollisionEnter(const Collision2D& c) override { gContacts += c.contactCount() + 1; }
    void onCollisionStay(const Collision2D& c) override { gContacts += c.impactForce() > 0 ? 1 : 0; }
    void onCollisionExit(const Collision2D&) override { ++gContacts; }
};

void buildEngineScene() {
    for (const Pit& w : kPit) {
        auto& g = GameObject::create("Wall");
        g.transform().setPosition({w.center.x, w.center.y, 0});
        g.addComponent<BoxCollider2D>().setSize(w.half * 2);
    }
    for (int i = 0; i < kBodies; ++i) {
        auto& g = GameObject::create("Body");
        Vec2 p = bodyPosition(i);
        g.transform().setPosition({p.x, p.y, 0});
        g.addComponent<Rigidbody2D>();
        if (i % 2) g.addComponent<CircleCollider2D>().setRadius(kHalf);
        else g.addComponent<BoxCollider2D>().setSize({2 * kHalf, 2 * kHalf});
        g.addComponent<ContactCounter>();
    }
}

void buildRawWorld(b2World& world) {
    for (const Pit& w : kPit) {
        b2BodyDef def;
        def.position.Set(w.center.x, w.center.y);
        b2PolygonShape shape;
        shape.SetAsBox(w.half.x, w.half.y);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0.4f;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        Vec2 p = bodyPosition(i);
        def.position.Set(p.x, p.y);
        b2Body* b = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.friction = 0.4f;
        b2CircleShape circle;
        circle.m_radius = kHalf;
        b2PolygonShape box;
        box.SetAsBox(kHalf, kHalf);
        // Density chosen so every body weighs 1 kg, as the engine's explicit mass makes them.
        if (i % 2) {
            fd.shape = &circle;
            fd.density = 1.0f / (b2_pi * kHalf * kHalf);
        } else {
            fd.shape = &box;
            fd.density = 1.0f / (4 * kHalf * kHalf);
        }
        b->CreateFixture(&fd);
    }
}

// Both worlds step in turn inside one loop, so that the machine's load weighs on both alike.
void BM_EngineAgainstRawBox2d(benchmark::State& state) {
    engine::testing::Harness h;
    buildEngineScene();
    PhysicsWorld& engineWorld = SceneManager::activeScene().extension<PhysicsWorld>();
    engineWorld.flush();
    b2World raw({0, -9.81f});
    buildRawWorld(raw);
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        raw.Step(PhysicsWorld::kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
        auto t1 = std::chrono::steady_clock::now();
        engineWorld.step();
        auto t2 = std::chrono::steady_clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    gEngineSeconds += engineSeconds;
    gRawSeconds += rawSeconds;
    state.counters["engine_ms"] = engineSeconds * 1e3;
    state.counters["raw_ms"] = rawSeconds * 1e3;
    state.counters["ratio"] = engineSeconds / rawSeconds;
    state.counters["contact_calls"] = double(gContacts);
}

BENCHMARK(BM_EngineAgainstRawBox2d)->Iterations(kSteps)->Repetitions(3)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRawSeconds > 0 && gEngineSeconds > 0)
        std::printf("physics: engine %.1f ms, raw Box2D %.1f ms for 3 x %d steps of %d bodies: ratio %.3f (goal <= 1.25)\n",
                    gEngineSeconds * 1e3, gRawSeconds * 1e3, kSteps, kBodies, gEngineSeconds / gRawSeconds);
    return 0;
}
