/*
 * Answers physics questions and applies scene-wide settings for callers that hold no world of
 * their own. The overlap queries and the debug drawing walk the worlds of the active and the
 * persistent scene, calling flush() on each before reading it. An overlap query lets Box2D
 * preselect fixtures by bounding box, tests their real shapes, maps them to colliders and puts
 * these in serial order, so that equal scenes give equal answers. Gravity concerns the active
 * scene's world alone.
 */
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsAccess.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// The active scene's world comes first, which decides the order of results and which hit
// overlapPoint() returns. A scene without a world is skipped, and a world found through both
// scenes is listed once, or its colliders would be reported twice.
std::vector<PhysicsWorld*> loadedWorlds() {
    std::vector<PhysicsWorld*> out;
    if (!Engine::exists()) return out;
    if (auto* w = PhysicsWorld::find(SceneManager::activeScene())) out.push_back(w);
    if (auto* w = PhysicsWorld::find(SceneManager::persistentScene()); w && (out.empty() || w != out[0]))
        out.push_back(w);
    return out;
}

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A collider with several fixtures is found once per fixture. Sorting brings its copies together,
// which std::unique needs as it drops only neighbours; sorting by address instead would let the
// order vary between runs.
void sortUnique(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) {
        return detail::PhysicsAccess::serial(*a) < detail::PhysicsAccess::serial(*b);
    });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 point, float radius) {
    std::vector<Collider2D*> out;
    // Written this way round so that NaN is turned away along with negative radii. A radius of 0
    // passes and is raised to a tiny circle below.
    if (!(radius >= 0)) return out;
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-4f);
    b2Transform at;
    at.Set({point.x, point.y}, 0);
    for (PhysicsWorld* w : loadedWorlds()) {
        w->flush();
        // Collected per world, so the result is sorted within each world but not across them.
        std::vector<Collider2D*> found;
        struct Query : b2QueryCallback {
            const b2CircleShape* circle;
            const b2Transform* at;
            std::vector<Collider2D*>* found;
            bool ReportFixture(b2Fixture* f) override {
                Collider2D* c = colliderOf(f);
                if (!c) return true;
                const b2Shape* s = f->GetShape();
                // A chain has one child per segment, so all are tried until one overlaps. Sensors
                // are not filtered out, so triggers are found too.
                for (int i = 0; i < s->GetChildCount(); ++i)
                    if (b2TestOverlap(circle, 0, s, i, *at, f->GetBody()->GetTransform())) {
                        found->push_back(c);
                        break;
                    }
                // True keeps the query going; false would end it at this fixture.
                return true;
            }
        } q;
        q.circle = &circle;
        q.at = &at;
        q.found = &found;
        // The box only preselects. For radius 1 around the origin, a tiny shape at (0.9, 0.9) lies
        // inside the box but about 1.27 away, so b2TestOverlap rejects it.
        b2AABB box;
        box.lowerBound = {point.x - radius, point.y - radius};
        box.upperBound = {point.x + radius, point.y + radius};
        w->box2d().QueryAABB(&q, box);
        sortUnique(found);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// Where several colliders cover the point, the lowest serial in the first world with a hit wins,
// so the active scene goes before the persistent one.
Collider2D* Physics2D::overlapPoint(Vec2 point) {
    for (PhysicsWorld* w : loadedWorlds()) {
        w->flush();
        std::vector<Collider2D*> found;
        struct Query : b2QueryCallback {
            b2Vec2 p;
            std::vector<Collider2D*>* found;
            bool ReportFixture(b2Fixture* f) override {
                // Box2D's TestPoint is false for edges and chains, which have no inside, so
                // line-shaped colliders are not found here though overlapCircleAll() can find
                // them.
                if (Collider2D* c = colliderOf(f); c && f->TestPoint(p)) found->push_back(c);
                return true;
            }
        } q;
        q.p = {point.x, point.y};
        q.found = &found;
        b2AABB box;
        box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
        box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
        w->box2d().QueryAABB(&q, box);
        sortUnique(found);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

// Pushes the body straight away from the point with a force that falls off linearly: force 100 and
// radius 4 give 75 at distance 1 and 25 at distance 3. The distance runs to body.position(), not
// to the nearest edge of its shapes.
void Physics2D::addExplosionForce(Rigidbody2D& body, float force, Vec2 from, float radius) {
    Vec2 delta = body.position() - from;
    float d = delta.length();
    // At distance 0 there is no direction to push in. A radius of 0 or less, or a NaN, also
    // returns here, so the division below is sound.
    if (!(d < radius) || d <= 0) return;
    body.addForce(delta / d * (force * (1 - d / radius)));
}

Vec2 Physics2D::gravity() {
    if (!Engine::exists()) return {0, -9.81f};
    return SceneManager::activeScene().extension<PhysicsWorld>().gravity();
}

// Without an engine the call is dropped, and gravity() goes on returning its default.
void Physics2D::setGravity(Vec2 g) {
    if (!Engine::exists()) return;
    SceneManager::activeScene().extension<PhysicsWorld>().setGravity(g);
}

std::vector<PhysicsDebugShape> Physics2D::debugShapes() {
    std::vector<PhysicsDebugShape> out;
    const Color dynamicColor{0.5f, 0.9f, 0.5f}, sleepingColor{0.6f, 0.6f, 0.6f},
        kinematicColor{0.5f, 0.5f, 0.9f}, staticColor{0.5f, 0.6f, 0.3f}, triggerColor{0.95f, 0.85f, 0.2f},
        jointColor{0.3f, 0.85f, 0.85f};
    auto toV = [](b2Vec2 v) { return Vec2{v.x, v.y}; };
    for (PhysicsWorld* w : loadedWorlds()) {
        w->flush();
        for (b2Body* b = w->box2d().GetBodyList(); b; b = b->GetNext()) {
            const b2Transform& xf = b->GetTransform();
            // Sleep is tested last, so only dynamic bodies turn grey; a sleeping kinematic body
            // keeps its own colour.
            Color bodyColor = b->GetType() == b2_staticBody      ? staticColor
                              : b->GetType() == b2_kinematicBody ? kinematicColor
                              : b->IsAwake()                     ? dynamicColor
                                                                 : sleepingColor;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                Color color = f->IsSensor() ? triggerColor : bodyColor;
                const b2Shape* s = f->GetShape();
                switch (s->GetType()) {
                    case b2Shape::e_circle: {
                        auto* c = static_cast<const b2CircleShape*>(s);
                        b2Vec2 center = b2Mul(xf, c->m_p);
                        PhysicsDebugShape ring{{}, true, color};
                        constexpr int kSegments = 20;
                        for (int i = 0; i < kSegments; ++i) {
                            // Steps of 18 degrees, with the last point joined to the first by the
                            // closed flag. The body's turn is left out, which is why the spoke is
                            // needed.
                            float a = 2 * b2_pi * float(i) / kSegments;
                            ring.points.push_back(
                                {center.x + c->m_radius * std::cos(a), center.y + c->m_radius * std::sin(a)});
                        }
                        out.push_back(std::move(ring));
                        // A spoke shows the turn.
                        b2Vec2 tip = center + c->m_radius * xf.q.GetXAxis();
                        out.push_back({{toV(center), toV(tip)}, false, color});
                        break;
                    }
                    case b2Shape::e_polygon: {
                        auto* p = static_cast<const b2PolygonShape*>(s);
                        PhysicsDebugShape poly{{}, true, color};
                        for (int i = 0; i < p->m_count; ++i)
                            poly.points.push_back(toV(b2Mul(xf, p->m_vertices[i])));
                        out.push_back(std::move(poly));
                        break;
                    }
                    case b2Shape::e_chain: {
                        auto* ch = static_cast<const b2ChainShape*>(s);
                        // Left open: Box2D repeats the first vertex at the end of a looped chain,
                        // so a loop still closes.
                        PhysicsDebugShape line{{}, false, color};
                        for (int i = 0; i < ch->m_count; ++i)
                            line.points.push_back(toV(b2Mul(xf, ch->m_vertices[i])));
                        out.push_back(std::move(line));
                        break;
                    }
                    case b2Shape::e_edge: {
                        auto* e = static_cast<const b2EdgeShape*>(s);
                        out.push_back(
                            {{toV(b2Mul(xf, e->m_vertex1)), toV(b2Mul(xf, e->m_vertex2))}, false, color});
                        break;
                    }
                    default: break;
                }
            }
        }
        // Drawn from body A's origin over both anchors to body B's origin. The anchors coincide in
        // a satisfied hinge and lie apart in a rod.
        for (b2Joint* j = w->box2d().GetJointList(); j; j = j->GetNext()) {
            b2Vec2 pa = j->GetBodyA()->GetPosition(), pb = j->GetBodyB()->GetPosition();
            b2Vec2 aa = j->GetAnchorA(), ab = j->GetAnchorB();
            // The ground body stands for the world and its origin means nothing to the joint, so
            // the line ends at the anchor.
            if (j->GetBodyB() == w->groundBody())
                out.push_back({{toV(pa), toV(aa), toV(ab)}, false, jointColor});
            else out.push_back({{toV(pa), toV(aa), toV(ab), toV(pb)}, false, jointColor});
        }
    }
    return out;
}

}  // namespace engine
