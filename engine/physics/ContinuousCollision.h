#pragma once
// ContinuousCollision: keeps fast bodies from passing through static and kinematic shapes (bullets: through
// any shape) in place of Box2D's own continuous pass, which rescans every contact of the world for each
// impact it handles and so grows with the contacts of a whole pile times its impacts. Before a step it notes
// where each awake moving body is; after the step it sweeps the bodies that moved farther than a hit lets a
// body sink (1.5 cm) against the shapes along their path, and stops each at its first time of impact: the
// contact found there takes the hit in the next step. Awake bodies pressed deeper than a settled pile
// presses them into static or kinematic shapes are lifted back to the depth a hit would stop them at, so a
// pile cannot squeeze them through. Sleeping bodies are neither swept nor moved.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {

class ContinuousCollision {
public:
    // Notes the pose of every awake dynamic and kinematic body (call just before the step).
    void begin(b2World& world);
    // Sweeps the bodies that moved fast in the step and puts each at its first impact (call just after).
    void end(b2World& world);
    // Bodies swept, bodies stopped and deep contacts lifted out in the last step.
    int swept() const { return swept_; }
    int stopped() const { return stopped_; }
    int lifted() const { return lifted_; }

private:
    struct Start {
        b2Body* body;
        b2Vec2 center;  // world centre of mass
        float angle;
    };
    // The body's motion through the step: from its noted pose (or where it is, if none) to where it is.
    b2Sweep sweepOf(const b2Body* body) const;
    // The earliest time of impact in (0, 1) of `body` with the shapes along its path, or 1.
    float firstImpact(b2World& world, b2Body* body, const b2Sweep& sweep);
    // Moves dynamic bodies out of static and kinematic shapes they sank into beyond the stopping depth.
    void liftDeep();

    std::vector<Start> starts_;     // in the world's body order, which keeps what follows repeatable
    std::vector<uint32_t> byBody_;  // indices into starts_, sorted by body for lookups
    std::vector<b2Fixture*> found_;
    std::vector<b2Body*> holders_;  // static and kinematic bodies with contacts
    int swept_ = 0;
    int stopped_ = 0;
    int lifted_ = 0;
};

}  // namespace engine
