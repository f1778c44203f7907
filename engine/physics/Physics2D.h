#pragma once
// Queries over the physics of the loaded scenes (the active scene's world, then the persistent one's),
// and the debug drawing of shapes and joints.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// A world-space polyline for the debug overlay (closed: the last point joins the first).
struct PhysicsDebugShape {
    std::vector<Vec2> points;
    bool closed = true;
    Color color;
};

class Physics2D {
public:
    // Every collider (triggers included) that overlaps the circle, ordered by when each was built.
    // Transforms moved since the last step are taken into account. Valid during the current call.
    static std::vector<Collider2D*> overlapCircleAll(Vec2 point, float radius);
    // The first collider (same order) that contains the point, or null.
    static Collider2D* overlapPoint(Vec2 point);
    // The explosion push: a body at distance d from `from` gets one force (for one step) pointing away from
    // `from`, of magnitude force × (1 − d / radius) when d < radius, nothing otherwise (nor at d = 0,
    // where there is no direction). d is measured to the body's position.
    static void addExplosionForce(Rigidbody2D& body, float force, Vec2 from, float radius);
    // Gravity of the active scene's world (units per second²; default (0, -9.81)).
    static Vec2 gravity();
    static void setGravity(Vec2 g);
    // The outlines of every shape and joint of the active scene (and the persistent one), in world
    // units: dynamic shapes green (grey asleep), kinematic blue, static olive, triggers yellow,
    // joints cyan.
    static std::vector<PhysicsDebugShape> debugShapes();
};

}  // namespace engine
