#pragma once
// The reference pile that physics is measured on, in raw Box2D and as engine objects: bodies (half boxes
// 0.4 × 0.4, half circles of radius 0.2, density 1, friction 0.2, no damping) dropped in rows of 60 at
// 0.6 spacing into a pit 40 wide (ground at y −6, walls at x ±20: one static body with three boxes),
// stepped at 0.02 s with 8 velocity and 3 position iterations. `shift` moves the whole drop sideways
// (metres): a pile is chaotic, and a few shifted drops show how far its settling varies by chance alone.
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}

namespace engine::testing {

constexpr float kPitFriction = 0.2f;
constexpr float kPitHalfSize = 0.2f;  // half the side of a box, the radius of a circle

// Where body `i` of the drop starts, and whether it is a box (else a circle).
Vec2 pitBodyPosition(int i, float shift = 0);
inline bool pitBodyIsBox(int i) { return i % 2 != 0; }

// The pit in a Box2D world of its own.
class RawPit {
public:
    // Box2D's continuous pass on or off as `continuous` says.
    explicit RawPit(int bodies, bool continuous = true, float shift = 0);
    b2World& world() { return world_; }
    const std::vector<b2Body*>& bodies() const { return bodies_; }
    void step();

private:
    b2World world_;
    std::vector<b2Body*> bodies_;
};

// The pit as engine objects in the active scene; the dropped bodies in drop order.
std::vector<Rigidbody2D*> buildEnginePit(int bodies, float shift = 0);

// How many dynamic bodies of `world` are awake.
int awakeDynamicBodies(const b2World& world);

// Steps `step` until no dynamic body of `world` is awake; the number of steps, or -1 after `maxSteps`.
template <class Step>
int stepsUntilAsleep(const b2World& world, Step&& step, int maxSteps) {
    for (int i = 1; i <= maxSteps; ++i) {
        step();
        if (awakeDynamicBodies(world) == 0) return i;
    }
    return -1;
}

}  // namespace engine::testing
