/*
 * Turns the local geometry of a collider into Box2D fixtures and keeps them in step with its
 * transform and settings. Shape changes go through markPending, which queues the collider with its
 * world; build later removes the old fixtures, picks the body to sit on, maps the geometry into
 * that body's frame and creates new ones. syncTransform compares the current frame with the one
 * last built and calls build at once when they differ. Friction, bounciness and group skip the
 * queue and go straight to the live fixtures.
 */
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsAccess.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
using Mat = float[6];  // x' = m0*x + m2*y + m4, y' = m1*x + m3*y + m5

b2Vec2 apply(const float* m, Vec2 p) {
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

// Box2D is made for shapes of centimetres to some hundred metres: a size far past that (1e20, infinity, not
// a number) overflows its mass sums and stops the game in its own checks, so such a shape is left out.
constexpr float kMaxShapeReach = 1e5f;

bool withinReach(b2Vec2 p) {
    return std::fabs(p.x) <= kMaxShapeReach && std::fabs(p.y) <= kMaxShapeReach;  // false for NaN too
}
bool withinReach(const std::vector<b2Vec2>& pts) {
    return std::all_of(pts.begin(), pts.end(), [](b2Vec2 p) { return withinReach(p); });
}

// Convex hull (monotone chain) with near points welded; false when the points span no area.
bool convexShape(std::vector<b2Vec2>& pts, b2PolygonShape& out) {
    // Box2D's polygon code welds at this same distance and asserts when fewer than three points
    // are left; welding first turns that case into a plain false.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (auto& p : pts) {
        bool dup = false;
        for (auto& q : unique)
            if (b2DistanceSquared(p, q) < weld * weld) {
                dup = true;
                break;
            }
        if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return false;
    std::sort(unique.begin(), unique.end(),
              [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(unique.size() * 2);
    size_t k = 0;
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    // Lower hull, left to right: a point is popped unless it makes a strict left turn, so the
    // middle one of (0,0), (1,0), (2,0) goes.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Upper hull, right to left. Starting t at k + 1 keeps the last point of the lower hull from
    // being popped.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The walk ends on its starting point, so the last entry is a repeat: a unit square reaches k
    // = 5 and keeps four corners.
    hull.resize(k - 1);
    if (hull.size() < 3 || hull.size() > size_t(b2_maxPolygonVertices)) return false;
    // The sum is twice the area. A triangle of base 1 and height 0.000001 has area 0.0000005 and
    // is refused.
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    if (area * 0.5f < 1e-6f) return false;
    out.Set(hull.data(), int32(hull.size()));
    return true;
}
}  // namespace

void Collider2D::describe(TypeInfo<Collider2D>& t) {
    t.property("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger)
        .property("offset", &Collider2D::offset, &Collider2D::setOffset)
        .property("friction", &Collider2D::friction, &Collider2D::setFriction)
        .property("bounciness", &Collider2D::bounciness, &Collider2D::setBounciness)
        .property("collisionGroup", &Collider2D::collisionGroup, &Collider2D::setCollisionGroup);
}

// Fixtures carry a raw pointer to this collider, so they must go before it does. After forget()
// world_ is null and nothing is done here.
Collider2D::~Collider2D() {
    if (world_) {
        teardown(int(PhysicsWorld::EndMode::Drop));
        detail::PhysicsAccess::unmarkCollider(*world_, this);
    }
}

// Once built, the answer is the body build() chose, null included. Without fixtures or a static
// body of its own, the ancestors are searched instead.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!fixtures_.empty() || ownBody_) return rigidbody_;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void Collider2D::markPending(bool keepPairs) {
    if (!isLive()) return;
    PhysicsWorld* w = PhysicsWorld::forObject(gameObject());
    if (!w) return;
    // The old world must be cleaned up while world_ still points to it, because teardown works
    // through that pointer.
    if (world_ && world_ != w) {
        teardown(int(PhysicsWorld::EndMode::Drop));
        detail::PhysicsAccess::unmarkCollider(*world_, this);
    }
    if (world_ != w) serial_ = 0;
    world_ = w;
    // A request to drop pairs sticks while the collider is pending: setTrigger followed by
    // setOffset still drops them.
    if (!pending_) pendingKeepPairs_ = keepPairs;
    else pendingKeepPairs_ = pendingKeepPairs_ && keepPairs;
    detail::PhysicsAccess::markCollider(*w, this);
}

void Collider2D::shapeChanged() { markPending(true); }

void Collider2D::onEnable() { markPending(true); }

void Collider2D::onDisable() {
    if (!world_) return;
    teardown(int(PhysicsWorld::EndMode::Drop));
    detail::PhysicsAccess::unmarkCollider(*world_, this);
}

// The nearest body may now be another one; build() finds out and then drops the pairs whatever was
// asked here.
void Collider2D::onTransformParentChanged() { markPending(true); }

// Lets go of all references but destroys nothing in Box2D, unlike teardown, so the caller must see
// to the fixtures and the static body. serial_ stays, but markPending resets it since world_ no
// longer matches.
void Collider2D::forget() {
    fixtures_.clear();
    pairs_.clear();
    body_ = ownBody_ = nullptr;
    rigidbody_ = nullptr;
    pending_ = false;
    index_ = -1;
    world_ = nullptr;
}

// Drop ends the collider's place in the world, its own static body included. Other modes remove
// only the fixtures and leave body_, rigidbody_ and ownBody_ set, so build() can compare and reuse
// them. The mode is an int because the header only forward-declares PhysicsWorld and cannot name
// its enum.
void Collider2D::teardown(int mode) {
    if (!world_) return;
    auto endMode = PhysicsWorld::EndMode(mode);
    bool drop = endMode == PhysicsWorld::EndMode::Drop;
    if (body_ && !fixtures_.empty()) {
        // DestroyFixture ends the touching contacts during the call itself, so the mode has to be
        // set before the loop and put back after it.
        detail::PhysicsAccess::setEndMode(*world_, endMode);
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        detail::PhysicsAccess::setEndMode(*world_, PhysicsWorld::EndMode::Normal);
    }
    fixtures_.clear();
    if (drop) detail::PhysicsAccess::dropPairs(*world_, this);
    if (rigidbody_) {
        detail::PhysicsAccess::detach(*rigidbody_, this);
        // Skipped when pairs are kept, since build() applies the mass once the new fixtures exist.
        if (drop) detail::PhysicsAccess::applyMass(*rigidbody_);
    }
    if (drop) {
        rigidbody_ = nullptr;
        if (ownBody_) {
            world_->box2d().DestroyBody(ownBody_);
            ownBody_ = nullptr;
        }
        body_ = nullptr;
        detail::PhysicsAccess::removeCollider(*world_, this);
    }
}

// Fills m with the map from collider space to body space, built from the images of the origin and
// both unit axes, so scale, mirroring and shear are included. For a body at (10,0) turned 90
// degrees and a collider origin at (10,2), dx = 0 and dy = 2 give the offset (2,0).
bool Collider2D::computeRelative(float m[6]) const {
    if (!body_) return false;
    const Transform& t = transform();
    Vec3 o = t.transformPoint({0, 0, 0});
    Vec2 ex = t.transformVector({1, 0});
    Vec2 ey = t.transformVector({0, 1});
    const b2Transform& xf = body_->GetTransform();
    float c = xf.q.c, s = xf.q.s;
    // Body-local = Rᵀ·(world − body position).
    m[0] = c * ex.x + s * ex.y;
    m[1] = -s * ex.x + c * ex.y;
    m[2] = c * ey.x + s * ey.y;
    m[3] = -s * ey.x + c * ey.y;
    float dx = o.x - xf.p.x, dy = o.y - xf.p.y;
    m[4] = c * dx + s * dy;
    m[5] = -s * dx + c * dy;
    return true;
}

void Collider2D::markSynced() { syncedVersion_ = transform().version(); }

void Collider2D::build() {
    if (!world_) return;
    // The collider may have been disabled between being queued and being built.
    if (!isLive()) {
        teardown(int(PhysicsWorld::EndMode::Drop));
        return;
    }
    auto mode = pendingKeepPairs_ ? PhysicsWorld::EndMode::Keep : PhysicsWorld::EndMode::Drop;
    pendingKeepPairs_ = true;
    // The nearest body on this object or above.
    Rigidbody2D* rb = nullptr;
    // The search stops at the first Rigidbody2D even if that one has no Box2D body in this world;
    // the collider then becomes static rather than joining a body further up.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<Rigidbody2D>()) {
            if (detail::PhysicsAccess::box2dBody(*r) && detail::PhysicsAccess::world(*r) == world_) rb = r;
            break;
        }
    // Pairs survive only on the same host; a changed body or a first static build starts afresh.
    if (rb != rigidbody_ || (!rb && !ownBody_)) mode = PhysicsWorld::EndMode::Drop;
    teardown(int(mode));
    if (serial_ == 0) serial_ = detail::PhysicsAccess::nextSerial(*world_);
    // Has to follow teardown, which takes the collider out of the world when dropping.
    detail::PhysicsAccess::addCollider(*world_, this);
    Transform& t = transform();
    if (rb) {
        if (ownBody_) {
            world_->box2d().DestroyBody(ownBody_);
            ownBody_ = nullptr;
        }
        rigidbody_ = rb;
        body_ = detail::PhysicsAccess::box2dBody(*rb);
        detail::PhysicsAccess::attach(*rb, this);
    } else {
        rigidbody_ = nullptr;
        Vec3 p = t.position();
        float angle = t.eulerAngles().z * kDeg2Rad;
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = angle;
            ownBody_ = world_->box2d().CreateBody(&def);
        } else {
            ownBody_->SetTransform({p.x, p.y}, angle);
        }
        body_ = ownBody_;
    }
    // Needs body_ already placed. On a static body of its own, an unsheared collider scaled by
    // (2,3) gives {2, 0, 0, 3, 0, 0}.
    computeRelative(relative_);
    syncedVersion_ = t.version();

    ColliderGeometry geo;
    buildGeometry(geo);
    b2FixtureDef fd;
    fd.friction = friction_;
    fd.restitution = bounciness_;
    fd.density = 1;
    fd.isSensor = trigger_;
    // Box2D stores the group in 16 bits: unclamped, 40000 would wrap to -25536 and turn into a
    // group that never collides.
    fd.filter.groupIndex = int16(std::clamp(group_, -32768, 32767));
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    const float* m = relative_;
    // A circle cannot become an ellipse, so the longer axis counts: scale (2,3) turns radius 0.5
    // into 1.5.
    float scale = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
    std::vector<b2Vec2> pts;
    bool warned = false;
    auto outOfReach = [&] {
        if (!std::exchange(warned, true))
            Log::warning("physics: a collider of \"" + gameObject().name() +
                         "\" is far too large or not a number; left out");
    };
    for (auto& poly : geo.polygons) {
        pts.clear();
        for (Vec2 p : poly) pts.push_back(apply(m, p));
        // Must come before the hull, because NaN coordinates would break the ordering its sort
        // relies on.
        if (!withinReach(pts)) {
            outOfReach();
            continue;
        }
        b2PolygonShape shape;
        if (!convexShape(pts, shape)) continue;
        fd.shape = &shape;
        // CreateFixture clones the shape, so a local one is enough.
        fixtures_.push_back(body_->CreateFixture(&fd));
    }
    for (auto& box : geo.boxes) {
        pts.clear();
        Vec2 o = box.center, h = box.half;
        for (Vec2 p : {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}})
            pts.push_back(apply(m, p));
        if (!withinReach(pts)) {
            outOfReach();
            continue;
        }
        b2PolygonShape shape;
        // Rejects boxes without area and supplies the polygon that is used when the box is
        // sheared.
        if (!convexShape(pts, shape)) continue;
        // Unsheared, the corners are a rotated rectangle: Box2D's own box has the same corners with its
        // exact centre and normals, so a box here moves as a box made with Box2D directly does.
        float sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
        // A mirrored axis gives the same rectangle: the angle is taken from whichever sign of the x axis
        // points right, so a flipped box stays exact.
        if (std::fabs(m[0] * m[2] + m[1] * m[3]) <= 1e-6f * sx * sy) {
            // With m = {-2, 0, 0, 3, 0, 0} the angle is 0, not 180 degrees, and half sizes (0.5,
            // 0.5) become (1, 1.5).
            float angle = m[0] < 0 ? std::atan2(-m[1], -m[0]) : std::atan2(m[1], m[0]);
            shape.SetAsBox(h.x * sx, h.y * sy, apply(m, o), angle);
        }
        fd.shape = &shape;
        fixtures_.push_back(body_->CreateFixture(&fd));
    }
    for (auto& c : geo.circles) {
        float r = c.radius * scale;
        // Written as a negation so that NaN is skipped along with zero, negative and tiny radii.
        // Infinity passes and is caught below.
        if (!(r > b2_linearSlop * 0.5f)) continue;
        b2CircleShape shape;
        shape.m_p = apply(m, c.center);
        if (!(r <= kMaxShapeReach) || !withinReach(shape.m_p)) {
            outOfReach();
            continue;
        }
        shape.m_radius = r;
        fd.shape = &shape;
        fixtures_.push_back(body_->CreateFixture(&fd));
    }
    if (geo.chain.size() >= 2) {
        pts.clear();
        const float minGap = 2.0f * b2_linearSlop;
        for (Vec2 p : geo.chain) {
            b2Vec2 q = apply(m, p);
            // Box2D asserts on chain points that nearly coincide, so each point is measured
            // against the last one kept.
            if (pts.empty() || b2DistanceSquared(pts.back(), q) > minGap * minGap) pts.push_back(q);
        }
        if (!withinReach(pts)) {
            outOfReach();
            pts.clear();
        }
        if (pts.size() >= 2) {
            b2ChainShape shape;
            // Neighbour points that carry the end segments straight on: a chain from (0,0) to
            // (1,0) gets (-1,0) and (2,0).
            b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
            b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
            shape.CreateChain(pts.data(), int32(pts.size()), prev, next);
            fd.shape = &shape;
            fixtures_.push_back(body_->CreateFixture(&fd));
        }
    }
    if (rb) {
        // CreateFixture recomputes the body's mass from fixture density, so this must follow the
        // last fixture.
        detail::PhysicsAccess::applyMass(*rb);
        if (rb->bodyType() != RigidbodyType2D::Static) body_->SetAwake(true);
    } else {
        // A static body wakes nothing by itself, so the area of each fixture child is passed on; a
        // chain has one child per segment.
        for (b2Fixture* f : fixtures_)
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
                detail::PhysicsAccess::wakeIn(*world_, f->GetAABB(i));
    }
}

// Moving or turning a static collider only moves its own body: the relative matrix stays equal and
// no rebuild follows. A new scale, or a shift under a Rigidbody2D, changes the matrix.
void Collider2D::syncTransform() {
    Transform& t = transform();
    syncedVersion_ = t.version();
    if (!body_) return;
    if (ownBody_) {
        Vec3 p = t.position();
        float angle = t.eulerAngles().z * kDeg2Rad;
        const b2Vec2& cur = ownBody_->GetPosition();
        if (std::fabs(cur.x - p.x) > 1e-6f || std::fabs(cur.y - p.y) > 1e-6f ||
            std::fabs(ownBody_->GetAngle() - angle) > 1e-6f) {
            detail::PhysicsAccess::moveStatic(*world_, ownBody_, {p.x, p.y}, angle);
        }
    }
    float m[6];
    computeRelative(m);
    // relative_ is left as last built, so small shifts add up until they pass the tolerance.
    for (int i = 0; i < 6; ++i)
        if (std::fabs(m[i] - relative_[i]) > 1e-4f) {
            // Scaled or moved under its body: a new shape, the same contacts.
            pendingKeepPairs_ = true;
            build();
            return;
        }
}

void Collider2D::setTrigger(bool on) {
    if (on == trigger_) return;
    trigger_ = on;
    // A trigger turned solid (or back) starts its contacts afresh.
    markPending(false);
}

void Collider2D::setOffset(Vec2 o) {
    if (o == offset_) return;
    offset_ = o;
    shapeChanged();
}

void Collider2D::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    for (b2Fixture* fx : fixtures_) fx->SetFriction(friction_);
    // A contact keeps the friction mixed when it was created; without the reset, touching pairs
    // would go on with the old value.
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void Collider2D::setBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    for (b2Fixture* fx : fixtures_) fx->SetRestitution(bounciness_);
    if (body_)
        for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void Collider2D::setCollisionGroup(int g) {
    // The getter returns the number as given, while fixtures receive the clamped one.
    group_ = g;
    for (b2Fixture* fx : fixtures_) {
        b2Filter f = fx->GetFilterData();
        f.groupIndex = int16(std::clamp(g, -32768, 32767));
        fx->SetFilterData(f);
    }
}

// Pending changes are built first, so the answer reflects setters called just before. A chain
// contains no point, so it never matches.
bool Collider2D::overlapPoint(Vec2 p) {
    if (world_ && pending_) world_->flush();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

Rect Collider2D::bounds() {
    if (world_ && pending_) world_->flush();
    bool any = false;
    b2AABB box;
    for (b2Fixture* f : fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            // Computed from the shape and the body's present transform, because the box stored in
            // the broad phase is enlarged by a margin.
            f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
            if (!any) box = a;
            else box.Combine(a);
            any = true;
        }
    if (!any) return {};
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

}  // namespace engine
