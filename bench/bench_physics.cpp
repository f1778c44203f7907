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
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
constexpr int kBodies = 1000;
constexpr int kWarmUp = 100;
constexpr int kSteps = 1500;
constexpr int kTurn = 50;  // steps per turn
constexpr int kRepetitions = 5;
constexpr float kHalf = 0.2f;
constexpr float kFriction = 0.2f;

Vec2 bodyPosition(int i) { return {-18 + float(i % 60) * 0.6f, -4 + float(i / 60) * 0.6f}; }
bool isBox(int i) { return i % 2 != 0; }

struct Pit {
    Vec2 center, half;
};
const Pit kPit[] = {{{0, -6}, {20, 0.5f}}, {{-20, 30}, {0.5f, 40}}, {{20, 30}, {0.5f, 40}}};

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

// Box2D's mass for density 1; the engine takes the mass itself and the inertia from the shape.
float densityOneMass(bool box) {
    b2MassData md;
    if (box) {
        b2PolygonShape s;
        s.SetAsBox(kHalf, kHalf);
        s.ComputeMass(&md, 1);
    } else {
        b2CircleShape s;
        s.m_radius = kHalf;
        s.ComputeMass(&md, 1);
    }
    return md.mass;
}

struct RawListener : b2ContactListener {
    Heard heard;
    void BeginContact(b2Contact*) override { ++heard.begins; }
    void PostSolve(b2Contact*, const b2ContactImpulse* ci) override {
        for (int i = 0; i < ci->count; ++i) heard.impulse += ci->normalImpulses[i];
    }
};

class RawPit {
public:
    RawPit() : world_(b2Vec2(0, -9.81f)) {
        world_.SetContactListener(&listener_);
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        for (const Pit& p : kPit) {
            b2PolygonShape box;
            box.SetAsBox(p.half.x, p.half.y, b2Vec2(p.center.x, p.center.y), 0);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = kFriction;
            ground->CreateFixture(&fd);
        }
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            Vec2 p = bodyPosition(i);
            def.position.Set(p.x, p.y);
            b2Body* b = world_.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(kHalf, kHalf);
            b2CircleShape circle;
            circle.m_radius = kHalf;
            b2FixtureDef fd;
            fd.shape = isBox(i) ? static_cast<b2Shape*>(&box) : &circle;
            fd.density = 1;
            fd.friction = kFriction;
            b->CreateFixture(&fd);
            bodies_.push_back(b);
        }
    }
    void step() {
        world_.Step(PhysicsWorld::kStep, PhysicsWorld::kVelocityIterations,
                    PhysicsWorld::kPositionIterations);
    }
    const Heard& heard() const { return listener_.heard; }
    Poses poses() const {
        Poses out;
        for (const b2Body* b : bodies_) out.push_back(poseOf(b));
        return out;
    }

private:
    b2World world_;
    RawListener listener_;
    std::vector<b2Body*> bodies_;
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
        auto& pit = GameObject::create("Pit");
        pit.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
        for (const Pit& p : kPit) {
            auto& box = pit.addComponent<BoxCollider2D>();
            box.setOffset(p.center);
            box.setSize(p.half * 2);
            box.setFriction(kFriction);
        }
        for (int i = 0; i < kBodies; ++i) {
            auto& g = GameObject::create("Body");
            Vec2 p = bodyPosition(i);
            g.transform().setPosition({p.x, p.y, 0});
            auto& rb = g.addComponent<Rigidbody2D>();
            rb.setAngularDrag(0);
            rb.setDrag(0);
            rb.setMass(densityOneMass(isBox(i)));
            bodies_.push_back(&rb);
            if (isBox(i)) {
                auto& box = g.addComponent<BoxCollider2D>();
                box.setSize({2 * kHalf, 2 * kHalf});
                box.setFriction(kFriction);
            } else {
                auto& circle = g.addComponent<CircleCollider2D>();
                circle.setRadius(kHalf);
                circle.setFriction(kFriction);
            }
            g.addComponent<ContactListener>();
        }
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
        for (const Rigidbody2D* rb : bodies_) out.push_back(poseOf(rb->box2dBody()));
        return out;
    }

private:
    engine::testing::Harness h_;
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
            auto raw = std::make_unique<RawPit>();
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
            raw = std::make_unique<RawPit>();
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
}  // namespace

BENCHMARK_MAIN();
