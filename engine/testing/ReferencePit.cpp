/*
 * Builds the same pile twice, once directly in Box2D and once from engine objects, so that the two
 * can be compared. Both builders take their walls from kWalls, their start positions from
 * pitBodyPosition and their shapes from pitBodyIsBox; a change to any of these reaches both.
 * RawPit steps its own world with the constants of PhysicsWorld, while the engine pit advances
 * with the engine's frames.
 */
#include "engine/testing/ReferencePit.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::testing {
namespace {

struct Wall {
    Vec2 center, half;
};
// Centres and half extents: the ground's top is at y -5.5 and the walls' inner faces are at x
// ±19.5.
const Wall kWalls[] = {{{0, -6}, {20, 0.5f}}, {{-20, 30}, {0.5f, 40}}, {{20, 30}, {0.5f, 40}}};

// Box2D's mass for density 1; the engine takes the mass itself and the inertia from the shape.
float densityOneMass(bool box) {
    // A box gives 0.4 × 0.4 = 0.16, a circle π × 0.2² ≈ 0.126.
    b2MassData md;
    if (box) {
        b2PolygonShape s;
        s.SetAsBox(kPitHalfSize, kPitHalfSize);
        s.ComputeMass(&md, 1);
    } else {
        b2CircleShape s;
        s.m_radius = kPitHalfSize;
        s.ComputeMass(&md, 1);
    }
    return md.mass;
}

}  // namespace

Vec2 pitBodyPosition(int i, float shift) {
    // Body 61 is column 1 of row 1: x = -18 + 0.6 = -17.4, y = -4 + 0.6 = -3.4, before the shift.
    return {-18 + shift + float(i % 60) * 0.6f, -4 + float(i / 60) * 0.6f};
}

RawPit::RawPit(int bodies, bool continuous, float shift) : world_(b2Vec2(0, -9.81f)) {
    world_.SetContinuousPhysics(continuous);
    b2BodyDef groundDef;
    b2Body* ground = world_.CreateBody(&groundDef);
    for (const Wall& w : kWalls) {
        b2PolygonShape box;
        box.SetAsBox(w.half.x, w.half.y, b2Vec2(w.center.x, w.center.y), 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = kPitFriction;
        ground->CreateFixture(&fd);
    }
    for (int i = 0; i < bodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const Vec2 p = pitBodyPosition(i, shift);
        def.position.Set(p.x, p.y);
        b2Body* b = world_.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kPitHalfSize, kPitHalfSize);
        b2CircleShape circle;
        circle.m_radius = kPitHalfSize;
        b2FixtureDef fd;
        // CreateFixture clones the shape, so these locals may go out of scope afterwards.
        fd.shape = pitBodyIsBox(i) ? static_cast<b2Shape*>(&box) : &circle;
        fd.density = 1;
        fd.friction = kPitFriction;
        b->CreateFixture(&fd);
        bodies_.push_back(b);
    }
}

void RawPit::step() {
    world_.Step(PhysicsWorld::kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
}

std::vector<Rigidbody2D*> buildEnginePit(int bodies, float shift) {
    auto& pit = GameObject::create("Pit");
    pit.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
    for (const Wall& w : kWalls) {
        auto& box = pit.addComponent<BoxCollider2D>();
        box.setOffset(w.center);
        // The collider takes full sizes where SetAsBox takes half extents, hence the doubling.
        box.setSize(w.half * 2);
        box.setFriction(kPitFriction);
    }
    std::vector<Rigidbody2D*> out;
    for (int i = 0; i < bodies; ++i) {
        auto& g = GameObject::create("Body");
        const Vec2 p = pitBodyPosition(i, shift);
        g.transform().setPosition({p.x, p.y, 0});
        auto& rb = g.addComponent<Rigidbody2D>();
        // A b2BodyDef has no damping by default; zero drag keeps the engine bodies equal to the
        // raw ones.
        rb.setAngularDrag(0);
        rb.setDrag(0);
        rb.setMass(densityOneMass(pitBodyIsBox(i)));
        out.push_back(&rb);
        if (pitBodyIsBox(i)) {
            auto& box = g.addComponent<BoxCollider2D>();
            box.setSize({2 * kPitHalfSize, 2 * kPitHalfSize});
            box.setFriction(kPitFriction);
        } else {
            auto& circle = g.addComponent<CircleCollider2D>();
            circle.setRadius(kPitHalfSize);
            circle.setFriction(kPitFriction);
        }
    }
    return out;
}

// The type test keeps the static ground out of the count, so a settled pit gives 0, the value
// stepsUntilAsleep waits for.
int awakeDynamicBodies(const b2World& world) {
    int n = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

}  // namespace engine::testing
