#include "engine/physics/ContinuousCollision.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The overlap of the shapes' skins at which a sweep stops a body (Box2D's time-of-impact target). A body
// that moves less than this in a step cannot sink deeper than a hit would stop it, so it is left to the
// discrete step; one that moves more is swept, as Box2D's own pass would stop it. (Sweeping only the bodies
// fast enough to cross a thin wall let slower ones land up to 5 cm deep, and lifting those out jostled
// every pile as it settled.)
constexpr float kStopDepth = 3 * b2_linearSlop;

// How deep a body may sit in a static or kinematic shape before it is lifted out. A settled pile of 2,000
// presses its bottom bodies about 1.6 cm into the ground, in raw Box2D as here; lifting those each step
// moved the bodies above them and kept the whole pile awake. 2.5 cm is still far from the 5 cm at which a
// body pressed into the level's thinnest (10 cm) static parts could be squeezed through.
constexpr float kLiftDepth = 5 * b2_linearSlop;

struct Extent {
    float reach = 0;  // the farthest any part lies from the centre of mass
};

Extent extentOf(const b2Body* body) {
    Extent e;
    const b2Vec2 center = body->GetLocalCenter();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                auto* c = static_cast<const b2CircleShape*>(shape);
                e.reach = std::max(e.reach, (c->m_p - center).Length() + c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < p->m_count; ++i)
                    e.reach = std::max(e.reach, (p->m_vertices[i] - center).Length() + p->m_radius);
                break;
            }
            default:  // edges and chains: their reach is not worth working out for a rare dynamic one
                e.reach = std::max(e.reach, 1.0f);
                break;
        }
    }
    return e;
}

bool shouldCollide(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) return fa.groupIndex > 0;
    if ((fa.maskBits & fb.categoryBits) == 0 || (fa.categoryBits & fb.maskBits) == 0) return false;
    // Bodies joined without collideConnected do not touch each other.
    for (const b2JointEdge* j = a->GetBody()->GetJointList(); j; j = j->next)
        if (j->other == b->GetBody() && !j->joint->GetCollideConnected()) return false;
    return true;
}

}  // namespace

void ContinuousCollision::begin(b2World& world) {
    starts_.clear();
    holders_.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody && b->GetContactList()) holders_.push_back(b);
        if (b->GetType() != b2_staticBody && b->IsAwake() && b->IsEnabled())
            starts_.push_back({b, b->GetWorldCenter(), b->GetAngle()});
    }
    byBody_.resize(starts_.size());
    for (size_t i = 0; i < starts_.size(); ++i) byBody_[i] = uint32_t(i);
    std::sort(byBody_.begin(), byBody_.end(),
              [&](uint32_t x, uint32_t y) { return starts_[x].body < starts_[y].body; });
}

b2Sweep ContinuousCollision::sweepOf(const b2Body* body) const {
    b2Sweep s;
    s.localCenter = body->GetLocalCenter();
    s.c = body->GetWorldCenter();
    s.a = body->GetAngle();
    s.c0 = s.c;
    s.a0 = s.a;
    s.alpha0 = 0;
    auto it = std::lower_bound(byBody_.begin(), byBody_.end(), body,
                               [&](uint32_t x, const b2Body* b) { return starts_[x].body < b; });
    if (it != byBody_.end() && starts_[*it].body == body) {
        s.c0 = starts_[*it].center;
        s.a0 = starts_[*it].angle;
    }
    return s;
}

float ContinuousCollision::firstImpact(b2World& world, b2Body* body, const b2Sweep& sweep) {
    // Everything the body's shapes passed over: the box around them at the start and at the end.
    b2Transform start;
    sweep.GetTransform(&start, 0);
    const b2Transform& end = body->GetTransform();
    b2AABB box;
    bool first = true;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a, b;
            f->GetShape()->ComputeAABB(&a, start, i);
            f->GetShape()->ComputeAABB(&b, end, i);
            a.Combine(b);
            if (first) box = a;
            else box.Combine(a);
            first = false;
        }
    }
    if (first) return 1;

    struct Query : b2QueryCallback {
        std::vector<b2Fixture*>* found;
        bool ReportFixture(b2Fixture* f) override {
            found->push_back(f);
            return true;
        }
    } query;
    found_.clear();
    query.found = &found_;
    world.QueryAABB(&query, box);

    float best = 1;
    for (b2Fixture* other : found_) {
        b2Body* ob = other->GetBody();
        if (ob == body || other->IsSensor()) continue;
        // Dynamic bodies meet each other in the step itself unless one of them is a bullet.
        if (ob->GetType() == b2_dynamicBody && !body->IsBullet() && !ob->IsBullet()) continue;
        b2Sweep otherSweep = sweepOf(ob);
        for (b2Fixture* mine = body->GetFixtureList(); mine; mine = mine->GetNext()) {
            if (mine->IsSensor() || !shouldCollide(mine, other)) continue;
            for (int i = 0; i < mine->GetShape()->GetChildCount(); ++i)
                for (int j = 0; j < other->GetShape()->GetChildCount(); ++j) {
                    b2TOIInput in;
                    in.proxyA.Set(mine->GetShape(), i);
                    in.proxyB.Set(other->GetShape(), j);
                    in.sweepA = sweep;
                    in.sweepB = otherSweep;
                    in.tMax = best;
                    b2TOIOutput out;
                    b2TimeOfImpact(&out, &in);
                    // Touching already at the start: the step's own contact handles it.
                    if (out.state == b2TOIOutput::e_touching && out.t > 0 && out.t < best) best = out.t;
                }
        }
    }
    return best;
}

void ContinuousCollision::liftDeep() {
    for (b2Body* holder : holders_)
        for (b2ContactEdge* e = holder->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            b2Body* body = e->other;
            if (body->GetType() != b2_dynamicBody || !c->IsTouching() || !c->IsEnabled()) continue;
            if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
            const int n = c->GetManifold()->pointCount;
            if (n == 0) continue;
            // A sleeping body stays where it fell asleep: moving it would only wake it with its neighbours.
            if (!body->IsAwake()) continue;
            // The manifold of the step's start, measured at the bodies' poses now.
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            float deepest = 0;
            for (int i = 0; i < n; ++i) deepest = std::min(deepest, wm.separations[i]);
            if (deepest >= -kLiftDepth) continue;
            // Box2D's normal points from fixture A to fixture B.
            b2Vec2 away = c->GetFixtureB()->GetBody() == body ? wm.normal : -wm.normal;
            body->SetTransform(body->GetPosition() + (-deepest - kStopDepth) * away, body->GetAngle());
            ++lifted_;
        }
}

void ContinuousCollision::end(b2World& world) {
    swept_ = stopped_ = lifted_ = 0;
    for (const Start& s : starts_) {
        b2Body* body = s.body;
        if (body->GetType() != b2_dynamicBody) continue;
        const b2Vec2 c = body->GetWorldCenter();
        const float moved = (c - s.center).Length();
        const float turned = std::fabs(body->GetAngle() - s.angle);
        // Cheap test first: most bodies of a pile move far less than a centimetre a step.
        if (moved < 0.25f * b2_linearSlop && turned < 0.01f) continue;
        const Extent e = extentOf(body);
        if (moved + turned * e.reach <= kStopDepth) continue;
        ++swept_;
        b2Sweep sweep = sweepOf(body);
        float t = firstImpact(world, body, sweep);
        if (t >= 1) continue;
        ++stopped_;
        // Interpolated as start + t * motion, so a coordinate that did not change stays exactly as it was:
        // (1 - t) * x + t * x can be off by a bit, and a column of balls dropped straight down onto each
        // other then topples and rolls about the pit for minutes, where raw Box2D's stands and sleeps.
        const float angle = sweep.a0 + t * (sweep.a - sweep.a0);
        const b2Vec2 center = sweep.c0 + t * (sweep.c - sweep.c0);
        body->SetTransform(center - b2Mul(b2Rot(angle), sweep.localCenter), angle);
    }
    liftDeep();
}

}  // namespace engine
