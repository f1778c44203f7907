/*
 * Keeps a Box2D world for a scene and turns its contacts into enter, stay and exit calls on
 * behaviours. Components register themselves in indexed lists or wait in pending lists; step()
 * flushes these into Box2D, advances the world, pulls the poses back, looks for kinematic trigger
 * overlaps, breaks overloaded joints and then delivers. Box2D's contact callbacks merely edit pair
 * records, one for each two colliders however many fixtures touch, and deliver() turns those
 * records into calls. A pair is addressed by its index in pairs_, while order_ holds the delivery
 * order. Dead pairs stay in order_ until compactPairs(), so indices remain good while calls are
 * running.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
using Access = detail::PhysicsAccess;
// The fixture's user data holds its collider; null means the fixture belongs to none, which the
// contact callbacks check for.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }
// Velocity of the body's centre of mass, without any part from spin; zero for a collider that has
// no body.
Vec2 bodyVelocity(const Collider2D& c) {
    b2Body* b = detail::PhysicsAccess::box2dBody(c);
    return b ? toVec(b->GetLinearVelocity()) : Vec2{};
}
// A collider without a body counts as asleep, so it cannot keep a resting pair talking.
bool bodyAwake(const Collider2D& c) {
    b2Body* b = detail::PhysicsAccess::box2dBody(c);
    return b && b->IsAwake();
}
enum Kind { kEnter, kStay, kExit };
}  // namespace

// Box2D calls BeginContact and EndContact also outside Step, for example when a touching fixture
// is destroyed. SayGoodbye comes for joints and fixtures that go down with their body, not for
// those destroyed directly.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* c) override { w_.beginContact(c); }
    void EndContact(b2Contact* c) override { w_.endContact(c); }
    void PostSolve(b2Contact* c, const b2ContactImpulse* i) override { w_.postSolve(c, i); }
    void SayGoodbye(b2Joint* j) override { w_.jointGone(j); }
    void SayGoodbye(b2Fixture* f) override { w_.fixtureGone(f); }

private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<Listener>(*this)) {
    world_ = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    // Box2D's own continuous pass rescans every contact for each impact; ContinuousCollision does the job.
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default b2BodyDef describes a static body at the origin.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
    pairByKey_.reserve(1024);
    pairByContact_.reserve(1024);
}

// clear() lets the components drop their Box2D handles first. The world then goes explicitly,
// before the listener it points to, whatever the order of the members.
PhysicsWorld::~PhysicsWorld() {
    clear();
    world_.reset();
}

// Null for an object that is in no scene, so callers must check before use.
PhysicsWorld* PhysicsWorld::forObject(const GameObject& go) {
    Scene* s = go.scene();
    return s ? &s->extension<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) { return scene.findExtension<PhysicsWorld>(); }

Vec2 PhysicsWorld::gravity() const { return toVec(world_->GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

// ---- registration -----------------------------------------------------------------------------------------

// Each registered component keeps its slot in `index_`, so leaving a list is a swap with the last entry.
template <class T>
void PhysicsWorld::addIndexed(std::vector<T*>& list, T* item) {
    // A slot of 0 or more means the item is already listed, which makes a second add harmless.
    if (Access::index(*item) >= 0) return;
    Access::index(*item) = int(list.size());
    list.push_back(item);
}

template <class T>
void PhysicsWorld::removeIndexed(std::vector<T*>& list, T* item) {
    if (Access::index(*item) < 0) return;
    size_t i = size_t(Access::index(*item));
    list[i] = list.back();
    Access::index(*list[i]) = int(i);
    list.pop_back();
    // Written last on purpose: when the item is itself the last entry, the line that renumbers the
    // moved entry writes the item's own slot, and this must win. With four entries, removing slot
    // 1 moves the entry of slot 3 there and gives it index 1.
    Access::index(*item) = -1;
}

// `pending_` keeps a component from waiting twice for the next flush.
template <class T>
void PhysicsWorld::markPending(std::vector<T*>& list, T* item) {
    if (Access::pending(*item)) return;
    Access::pending(*item) = true;
    list.push_back(item);
}

// Searches the list from the front and erases in place, so the others keep their waiting order. An
// item whose flag is already cleared, as flush() does before building, costs nothing here.
template <class T>
void PhysicsWorld::unmarkPending(std::vector<T*>& list, T* item) {
    if (!Access::pending(*item)) return;
    Access::pending(*item) = false;
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Each list keeps its items' transforms beside it at the same places, so the per-step passes over them
// read a transform without going through its object.
template <class T>
void PhysicsWorld::addIndexed(std::vector<T*>& list, std::vector<Transform*>& transforms, T* item) {
    // Checked here as well as in the inner call: that one returns silently for a listed item, and
    // the transform would then be pushed a second time, shifting the two lists against each other.
    if (Access::index(*item) >= 0) return;
    addIndexed(list, item);
    transforms.push_back(&item->transform());
}

template <class T>
void PhysicsWorld::removeIndexed(std::vector<T*>& list, std::vector<Transform*>& transforms, T* item) {
    if (Access::index(*item) < 0) return;
    size_t i = size_t(Access::index(*item));
    // The same swap as for the items, done while the slot is still known; removeIndexed() sets it
    // to -1.
    transforms[i] = transforms.back();
    transforms.pop_back();
    removeIndexed(list, item);
}

void PhysicsWorld::addBody(Rigidbody2D* rb) { addIndexed(bodies_, bodyTransforms_, rb); }
void PhysicsWorld::removeBody(Rigidbody2D* rb) { removeIndexed(bodies_, bodyTransforms_, rb); }
void PhysicsWorld::addCollider(Collider2D* c) { addIndexed(colliders_, colliderTransforms_, c); }
void PhysicsWorld::removeCollider(Collider2D* c) { removeIndexed(colliders_, colliderTransforms_, c); }
// Joints have no transform list beside them, since no pass over joints_ reads a transform.
void PhysicsWorld::addJoint(Joint2D* j) { addIndexed(joints_, j); }
void PhysicsWorld::removeJoint(Joint2D* j) { removeIndexed(joints_, j); }
void PhysicsWorld::markCollider(Collider2D* c) { markPending(pendingColliders_, c); }
void PhysicsWorld::unmarkCollider(Collider2D* c) { unmarkPending(pendingColliders_, c); }
void PhysicsWorld::markJoint(Joint2D* j) { markPending(pendingJoints_, j); }
void PhysicsWorld::unmarkJoint(Joint2D* j) { unmarkPending(pendingJoints_, j); }

// Makes each component forget its Box2D side, joints before colliders before bodies, then starts
// again with an empty world. The loops walk copies, so a list may change while its components are
// being forgotten.
void PhysicsWorld::clear() {
    for (auto* j : std::vector<Joint2D*>(joints_)) detail::PhysicsAccess::forget(*j);
    for (auto* j : std::vector<Joint2D*>(pendingJoints_)) detail::PhysicsAccess::forget(*j);
    for (auto* c : std::vector<Collider2D*>(colliders_)) detail::PhysicsAccess::forget(*c);
    for (auto* c : std::vector<Collider2D*>(pendingColliders_)) detail::PhysicsAccess::forget(*c);
    for (auto* rb : std::vector<Rigidbody2D*>(bodies_)) detail::PhysicsAccess::forget(*rb);
    joints_.clear();
    pendingJoints_.clear();
    colliders_.clear();
    colliderTransforms_.clear();
    pendingColliders_.clear();
    bodies_.clear();
    bodyTransforms_.clear();
    pairs_.clear();
    freePairs_.clear();
    order_.clear();
    pairByKey_.clear();
    pairByContact_.clear();
    // A fresh world: nothing of the old one is referenced any more.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    // Gravity is read from the old world before it is replaced, so a setting made by setGravity()
    // survives a clear.
    Vec2 g = gravity();
    world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef def;
    // The old ground body died with the old world, so the pointer has to be renewed.
    ground_ = world_->CreateBody(&def);
}

void PhysicsWorld::evacuate() {
    // Objects moved to another scene (dontDestroyOnLoad) rebuild there; everything else is gone already.
    for (auto* j : std::vector<Joint2D*>(joints_))
        if (forObject(j->gameObject()) != this) j->onTransformParentChanged();
    // An object that is in no scene gives null here and so counts as moved too.
    for (auto* rb : std::vector<Rigidbody2D*>(bodies_))
        if (forObject(rb->gameObject()) != this) rb->onTransformParentChanged();
    // Built and waiting colliders are both marked again, with false for keepPairs: pairs with
    // colliders of this world do not follow into the other one.
    for (auto* c : std::vector<Collider2D*>(colliders_))
        if (forObject(c->gameObject()) != this) Access::markPending(*c, false);
    for (auto* c : std::vector<Collider2D*>(pendingColliders_))
        if (forObject(c->gameObject()) != this) Access::markPending(*c, false);
}

// The query compares against Box2D's enlarged boxes, so bodies slightly outside the given box may
// be woken too.
void PhysicsWorld::wakeIn(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world_->QueryAABB(&waker, box);
}

// Box2D does not wake the neighbours of a body moved by SetTransform. Those touching it are woken
// before the move, while the contact list still describes the old place, and those near the new
// place afterwards. Without the first part, a sleeping crate would hang in the air when its floor
// moves away.
void PhysicsWorld::moveStatic(b2Body* body, b2Vec2 position, float angle) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    body->SetTransform(position, angle);
    // A chain shape has one child with its own box for each edge, so every child is visited.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) wakeIn(f->GetAABB(i));
}

// ---- contact pairs ----------------------------------------------------------------------------------------

void PhysicsWorld::ContactList::add(b2Contact* c) {
    // The first contact is stored in place, so a pair with a single contact needs no heap
    // allocation.
    if (!first_) {
        first_ = c;
        return;
    }
    if (!more_) more_ = std::make_unique<std::vector<b2Contact*>>();
    more_->push_back(c);
}

void PhysicsWorld::ContactList::remove(b2Contact* c) {
    // As a vector does it: the last one takes the removed one's place.
    if (c == first_) {
        if (!more_ || more_->empty()) {
            first_ = nullptr;
        } else {
            // With c1 in first_ and c2, c3 in more_, removing c1 leaves c3 in first_ and c2 in
            // more_. first_ is thus empty only when the whole list is.
            first_ = more_->back();
            more_->pop_back();
        }
        return;
    }
    if (!more_) return;
    auto it = std::find(more_->begin(), more_->end(), c);
    if (it == more_->end()) return;
    *it = more_->back();
    more_->pop_back();
}

// The vector keeps its memory for the next use of the pair record.
void PhysicsWorld::ContactList::clear() {
    first_ = nullptr;
    if (more_) more_->clear();
}

// The key puts the serial of a in the upper 32 bits and that of b in the lower: serials 3 and 7
// give 0x0000000300000007. Callers pass the lower serial as a; otherwise the same two colliders
// would get two pairs. A pair found again keeps the trigger flag it was created with.
uint32_t PhysicsWorld::findOrAddPair(Collider2D* a, Collider2D* b, bool trigger, bool& created) {
    uint64_t key = (uint64_t(detail::PhysicsAccess::serial(*a)) << 32) | detail::PhysicsAccess::serial(*b);
    auto it = pairByKey_.find(key);
    if (it != pairByKey_.end()) {
        created = false;
        return it->second;
    }
    created = true;
    uint32_t idx;
    if (!freePairs_.empty()) {
        idx = freePairs_.back();
        freePairs_.pop_back();
    } else {
        idx = uint32_t(pairs_.size());
        pairs_.emplace_back();
    }
    // The slot may come from freePairs_ and still hold the state of an earlier pair, so flags,
    // counters and lists are reset. The stamps of -1 mean that nothing has been cached yet.
    Pair& p = pairs_[idx];
    p.a = a;
    p.b = b;
    p.key = key;
    p.touching = 0;
    p.trigger = trigger;
    p.began = p.ended = p.suspended = p.dead = p.manual = false;
    p.seen = -1;
    p.stamp = p.pointsStamp = p.impactStamp = -1;
    p.toiImpulse = 0;
    p.contacts.clear();
    p.pointsA.clear();
    p.pointsB.clear();
    pairByKey_.emplace(key, idx);
    // Appending makes delivery follow the order in which pairs were created. The index also goes
    // to both colliders, so that dropPairs() can find the pair from either side.
    order_.push_back(idx);
    Access::pairs(*a).push_back(idx);
    Access::pairs(*b).push_back(idx);
    return idx;
}

// Marks the pair dead and unlinks it from its key and both colliders. The key goes at once, so the
// same colliders can get a new pair right away, but the slot is not reused until compactPairs()
// has taken it out of order_.
void PhysicsWorld::freePair(uint32_t index) {
    Pair& p = pairs_[index];
    if (p.dead) return;
    p.dead = true;
    pairsDied_ = true;
    pairByKey_.erase(p.key);
    for (Collider2D* c : {p.a, p.b}) {
        auto& v = Access::pairs(*c);
        auto it = std::find(v.begin(), v.end(), index);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    }
}

void PhysicsWorld::dropPairs(Collider2D* c) {
    // A copy, because freePair() removes entries from the collider's own list during the loop.
    auto list = Access::pairs(*c);
    for (uint32_t idx : list) freePair(idx);
    Access::pairs(*c).clear();
    // deliver() walks order_ by position, so while it runs the compaction is left to its end.
    if (!delivering_) compactPairs();
}

// Filters order_ in place without changing the order of the living: 4, 7, 2 with 7 dead becomes 4,
// 2, and slot 7 goes to freePairs_.
void PhysicsWorld::compactPairs() {
    if (!pairsDied_) return;
    pairsDied_ = false;
    size_t j = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        uint32_t idx = order_[i];
        if (pairs_[idx].dead) {
            freePairs_.push_back(idx);
            pairs_[idx].a = pairs_[idx].b = nullptr;
        } else {
            order_[j++] = idx;
        }
    }
    order_.resize(j);
}

void PhysicsWorld::beginContact(b2Contact* c) {
    Collider2D* ca = colliderOf(c->GetFixtureA());
    Collider2D* cb = colliderOf(c->GetFixtureB());
    // Two fixtures of one collider make no pair.
    if (!ca || !cb || ca == cb) return;
    // The lower serial becomes a, whichever fixture Box2D names first, so that both orders lead to
    // the same key.
    if (detail::PhysicsAccess::serial(*cb) < detail::PhysicsAccess::serial(*ca)) std::swap(ca, cb);
    bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    bool created = false;
    uint32_t idx = findOrAddPair(ca, cb, trigger, created);
    Pair& p = pairs_[idx];
    if (p.manual) {
        // A body turned dynamic: Box2D's contact takes the overlap over.
        p.manual = false;
        // The 1 set by findKinematicTriggers() stood for the overlap as a whole; from here on the
        // number counts Box2D contacts.
        p.touching = 0;
    }
    // Several contacts can belong to one pair, such as a box lying across two edges of a chain.
    // That counts 2, and the pair ends when the count is back at 0.
    ++p.touching;
    p.contacts.add(c);
    pairByContact_[c] = idx;
    if (created) {
        p.began = true;
        // Box2D reports a new contact before solving it, so this is the approach speed, which the
        // solver is about to change.
        p.relativeVelocity = bodyVelocity(*cb) - bodyVelocity(*ca);
    } else {
        // Contact was lost and found again before a delivery, or another fixture joined in: taking
        // the marks back keeps the pair going without an exit and a new enter.
        p.suspended = false;
        p.ended = false;
    }
}

void PhysicsWorld::endContact(b2Contact* c) {
    auto it = pairByContact_.find(c);
    // Contacts that beginContact() turned away were not entered in the map.
    if (it == pairByContact_.end()) return;
    uint32_t idx = it->second;
    pairByContact_.erase(it);
    Pair& p = pairs_[idx];
    if (p.dead) return;
    p.contacts.remove(c);
    if (--p.touching > 0) return;
    p.touching = 0;
    // Normal leads to an exit at the next delivery. Keep leaves the pair waiting: a new contact
    // resumes it, otherwise deliver() turns the wait into an exit. Drop removes the pair with no
    // exit call.
    switch (endMode_) {
        case EndMode::Normal: p.ended = true; break;
        case EndMode::Keep: p.suspended = true; break;
        case EndMode::Drop: freePair(idx); break;
    }
}

void PhysicsWorld::postSolve(b2Contact* c, const b2ContactImpulse* imp) {
    // The step's own solve leaves its impulses in the manifold (read at delivery, no lookup needed here);
    // only the sub-step solves of fast bodies report impulses that Box2D does not keep.
    const b2Manifold* m = c->GetManifold();
    int count = std::min(imp->count, m->pointCount);
    bool kept = true;
    // Exact comparison is right here, because Box2D reports the very floats it stored in the
    // manifold after its normal solve. Any difference marks a solve whose impulses would otherwise
    // be lost.
    for (int i = 0; i < count; ++i) kept = kept && imp->normalImpulses[i] == m->points[i].normalImpulse;
    if (kept) return;
    auto it = pairByContact_.find(c);
    if (it == pairByContact_.end()) return;
    Pair& p = pairs_[it->second];
    // The first such report in a step discards the sum of an earlier step; later ones in the same
    // step add up.
    if (p.stamp != stepStamp()) {
        p.stamp = stepStamp();
        p.toiImpulse = 0;
    }
    for (int i = 0; i < count; ++i) p.toiImpulse += imp->normalImpulses[i];
}

// Sum of the normal impulses over all contacts of the pair, worked out once per step and then
// cached. Two points with 1.5 and 2.0 and a sub-step impulse of 0.5 give 4.0. Triggers give 0, as
// does an index out of range.
float PhysicsWorld::impactOf(uint32_t index) {
    if (index >= pairs_.size()) return 0;
    Pair& p = pairs_[index];
    if (p.impactStamp != stepStamp()) {
        p.impactStamp = stepStamp();
        p.impact = 0;
        if (!p.trigger) {
            for (size_t k = 0, n = p.contacts.size(); k < n; ++k) {
                const b2Manifold* m = p.contacts[k]->GetManifold();
                for (int i = 0; i < m->pointCount; ++i) p.impact += m->points[i].normalImpulse;
            }
            // Without this check a sub-step impulse from an earlier step would be counted again.
            if (p.stamp == stepStamp()) p.impact += p.toiImpulse;
        }
    }
    return p.impact;
}

// Fills the lists of both sides on the first request in a step and returns a view into one of
// them. The view is good until the points are rebuilt or the pair's slot is reused, so it must not
// be kept across steps.
std::span<const ContactPoint2D> PhysicsWorld::contactPoints(uint32_t index, bool sideA) {
    if (index >= pairs_.size()) return {};
    Pair& p = pairs_[index];
    if (p.pointsStamp != stepStamp()) {
        p.pointsStamp = stepStamp();
        p.pointsA.clear();
        p.pointsB.clear();
        for (size_t k = 0, count = p.contacts.size(); k < count; ++k) {
            b2Contact* c = p.contacts[k];
            const b2Manifold* m = c->GetManifold();
            // Sensor contacts carry no manifold points.
            if (m->pointCount == 0) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // Box2D's normal points from fixture A to fixture B; each side hears it pointing at itself.
            bool swapped = colliderOf(c->GetFixtureA()) != p.a;
            // With p.a on fixture A and a Box2D normal of (0, 1), swapped is false, so side a gets
            // (0, -1) and side b gets (0, 1).
            Vec2 n = toVec(wm.normal);
            Vec2 towardsA = swapped ? n : -n;
            for (int i = 0; i < m->pointCount; ++i) {
                Vec2 pt = toVec(wm.points[i]);
                float ni = m->points[i].normalImpulse, ti = m->points[i].tangentImpulse;
                p.pointsA.push_back({pt, towardsA, ni, ti});
                p.pointsB.push_back({pt, -towardsA, ni, ti});
            }
        }
    }
    const auto& v = sideA ? p.pointsA : p.pointsB;
    return {v.data(), v.size()};
}

void PhysicsWorld::jointGone(b2Joint* j) {
    auto* jc = reinterpret_cast<Joint2D*>(j->GetUserData().pointer);
    if (!jc) return;
    // Box2D frees the joint after this call, so the handle must not outlive it.
    Access::joint(*jc) = nullptr;
    removeJoint(jc);
    // It waits for its bodies to come back.
    if (!Access::broken(*jc) && jc->isLive()) markJoint(jc);
}

void PhysicsWorld::fixtureGone(b2Fixture* f) {
    Collider2D* c = colliderOf(f);
    if (!c) return;
    auto& v = Access::fixtures(*c);
    // Box2D is about to free the fixture; a pointer left in the list would dangle.
    v.erase(std::remove(v.begin(), v.end(), f), v.end());
}

// ---- the step ---------------------------------------------------------------------------------------------

// The passes over every body or collider fetch the items a few places ahead while checking one.
constexpr size_t kScanAhead = 8;

// Carries transforms changed by game code over to their bodies. Each listed body must have its
// Box2D body, as the handle is used unchecked.
void PhysicsWorld::push() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + kScanAhead < bodies_.size()) {
            __builtin_prefetch(bodyTransforms_[i + kScanAhead]);
            __builtin_prefetch(&Access::syncedVersion(*bodies_[i + kScanAhead]));
        }
        Rigidbody2D* rb = bodies_[i];
        Transform& t = *bodyTransforms_[i];
        if (t.version() == Access::syncedVersion(*rb)) continue;
        // Recorded before the comparison below, so a change that does not matter to physics is
        // looked at once and not again each step.
        Access::syncedVersion(*rb) = t.version();
        b2Body* b = detail::PhysicsAccess::box2dBody(*rb);
        Vec3 p = t.position();
        float angle = t.eulerAngles().z * kDeg2Rad;
        const b2Transform& xf = b->GetTransform();
        // A move in z alone raises the version but leaves x, y and angle equal; stopping here lets
        // a sleeping body sleep on.
        if (std::fabs(xf.p.x - p.x) < 1e-6f && std::fabs(xf.p.y - p.y) < 1e-6f &&
            std::fabs(b->GetAngle() - angle) < 1e-6f)
            continue;
        if (b->GetType() == b2_staticBody) {
            moveStatic(b, {p.x, p.y}, angle);
        } else {
            b->SetTransform({p.x, p.y}, angle);
            // SetTransform alone leaves a sleeping body asleep, and it would then stay in mid-air
            // at its new place.
            b->SetAwake(true);
        }
    }
}

// Brings Box2D up to date with the components. Bodies are placed first, then waiting colliders are
// built, moved colliders are synced, and joints come last, when the bodies they connect have had
// their chance to appear.
void PhysicsWorld::flush() {
    push();
    // Building a collider may put others on the list, hence the rounds. Whatever still waits after
    // four stays for the next flush.
    for (int round = 0; round < 4 && !pendingColliders_.empty(); ++round) {
        auto list = std::move(pendingColliders_);
        pendingColliders_.clear();
        // All flags are cleared before the first build, so that a build can mark a collider of
        // this same list again.
        for (Collider2D* c : list) Access::pending(*c) = false;
        for (Collider2D* c : list) detail::PhysicsAccess::build(*c);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (i + kScanAhead < colliders_.size()) {
            __builtin_prefetch(colliderTransforms_[i + kScanAhead]);
            __builtin_prefetch(&Access::syncedVersion(*colliders_[i + kScanAhead]));
        }
        Collider2D* c = colliders_[i];
        if (colliderTransforms_[i]->version() != Access::syncedVersion(*c))
            detail::PhysicsAccess::syncTransform(*c);
    }
    if (!pendingJoints_.empty()) {
        auto list = std::move(pendingJoints_);
        pendingJoints_.clear();
        // A joint that cannot be built yet goes onto the fresh list rather than the one being
        // walked, so it is tried again at the next flush and not endlessly in this one.
        for (Joint2D* j : list) Access::pending(*j) = false;
        for (Joint2D* j : list)
            if (!detail::PhysicsAccess::build(*j)) markJoint(j);
    }
}

void PhysicsWorld::pull() {
    kinematic_.clear();
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kScanAhead < n) {
            __builtin_prefetch(bodyTransforms_[i + kScanAhead]);
            __builtin_prefetch(&Access::syncedVersion(*bodies_[i + kScanAhead]));
        }
        // The fetching is staged: 8 places ahead the transform and the version, 4 ahead the Box2D
        // body and the collider array, 2 ahead the colliders, whose addresses come from that
        // array.
        if (i + kScanAhead / 2 < n) {
            Rigidbody2D* ahead = bodies_[i + kScanAhead / 2];
            __builtin_prefetch(detail::PhysicsAccess::box2dBody(*ahead));
            __builtin_prefetch(Access::colliders(*ahead).data());
        }
        if (i + kScanAhead / 4 < n)
            for (Collider2D* c : Access::colliders(*bodies_[i + kScanAhead / 4])) {
                __builtin_prefetch(&Access::index(*c));
                __builtin_prefetch(&Access::syncedVersion(*c));
            }
        Rigidbody2D* rb = bodies_[i];
        b2Body* b = detail::PhysicsAccess::box2dBody(*rb);
        if (b->GetType() == b2_staticBody) continue;
        // Collected before the sleep check, so a sleeping kinematic body still takes part in
        // findKinematicTriggers().
        if (b->GetType() == b2_kinematicBody) kinematic_.push_back(rb);
        bool awake = b->IsAwake();
        if (!awake && Access::asleepPulled(*rb)) continue;
        // In the step where a body falls asleep its final pose is still written and the mark set;
        // later steps skip it. Waking clears the mark.
        Access::asleepPulled(*rb) = !awake;
        Transform& t = *bodyTransforms_[i];
        const b2Vec2& p = b->GetPosition();
        Vec3 cur = t.position();
        Vec3 e = t.eulerAngles();
        float deg = b->GetAngle() * kRad2Deg;
        // The depth and the tilt about x and y stay as the object has them, and equal values are
        // not written, so a body that did not move leaves its transform alone.
        if (cur.x != p.x || cur.y != p.y) t.setPosition({p.x, p.y, cur.z});
        if (e.z != deg) t.setEulerAngles({e.x, e.y, deg});
        // Taken after the writes above. Otherwise the next push() would mistake the physics' own
        // result for a move by game code.
        Access::syncedVersion(*rb) = t.version();
        // Shapes on the body's own object ride along unchanged.
        for (Collider2D* c : Access::colliders(*rb)) {
            // A listed collider's transform is read from the parallel list; one that is not listed
            // has slot -1 and is asked directly. Colliders on other objects keep their old version
            // and are synced in flush().
            int slot = Access::index(*c);
            Transform* ct = slot >= 0 ? colliderTransforms_[size_t(slot)] : &c->transform();
            if (ct == &t) Access::syncedVersion(*c) = t.version();
        }
    }
}

void PhysicsWorld::breakJoints() {
    // Joints are collected first and broken afterwards, so joints_ does not change under the loop.
    std::vector<Joint2D*> broken;
    for (Joint2D* j : joints_) {
        b2Joint* joint = detail::PhysicsAccess::box2dJoint(*j);
        const float maxForce = Access::breakForce(*j), maxTorque = Access::breakTorque(*j);
        if (!joint || (maxForce == kInfinity && maxTorque == kInfinity)) continue;
        // Box2D turns the step's impulse into a force by the inverse step time: with a step of
        // 0.02 s, 2 N·s reads as 100 N. Reaching a limit exactly already breaks the joint.
        float force = joint->GetReactionForce(1.0f / kStep).Length();
        float torque = std::fabs(joint->GetReactionTorque(1.0f / kStep));
        if (force >= maxForce || torque >= maxTorque) broken.push_back(j);
    }
    for (Joint2D* j : broken) detail::PhysicsAccess::breakNow(*j);
}

// The order matters: pull() gathers the kinematic bodies for the trigger search, and delivery
// comes after both, so behaviours see transforms that match the contacts they are told about.
void PhysicsWorld::step() {
    flush();
    if (continuous_) sweep_.begin(*world_);
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
    if (continuous_) sweep_.end(*world_);
    pull();
    findKinematicTriggers();
    breakJoints();
    deliver();
    // Raised last, because the seen marks set by findKinematicTriggers() are compared with the
    // same number in deliver().
    ++steps_;
}

void PhysicsWorld::findKinematicTriggers() {
    // Box2D pairs shapes only when one body is dynamic; a kinematic body still enters trigger areas of
    // static and kinematic shapes (and its own triggers see them), so those overlaps are found here.
    struct Query : b2QueryCallback {
        PhysicsWorld* w;
        b2Fixture* mine;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            // Dynamic bodies are left to Box2D, which makes a contact for them itself.
            if (other == mine->GetBody() || other->GetType() == b2_dynamicBody) return true;
            if (!mine->IsSensor() && !f->IsSensor()) return true;
            Collider2D* a = colliderOf(mine);
            Collider2D* b = colliderOf(f);
            if (!a || !b || a == b) return true;
            // QueryAABB applies no collision filter, so Box2D's rule that shapes sharing a
            // negative group do not meet is repeated here.
            if (b2Filter fa = mine->GetFilterData(), fb = f->GetFilterData();
                fa.groupIndex == fb.groupIndex && fa.groupIndex < 0)
                return true;
            // The query only compares boxes, which are larger than the shapes, so the shapes
            // themselves are tested, child by child, until one overlaps.
            bool overlap = false;
            for (int i = 0; i < mine->GetShape()->GetChildCount() && !overlap; ++i)
                for (int j = 0; j < f->GetShape()->GetChildCount() && !overlap; ++j)
                    overlap = b2TestOverlap(mine->GetShape(), i, f->GetShape(), j,
                                            mine->GetBody()->GetTransform(), other->GetTransform());
            if (!overlap) return true;
            if (detail::PhysicsAccess::serial(*b) < detail::PhysicsAccess::serial(*a)) std::swap(a, b);
            bool created = false;
            uint32_t idx = w->findOrAddPair(a, b, true, created);
            Pair& p = w->pairs_[idx];
            // Two kinematic bodies find each other twice, once from each side; the second time the
            // key leads to the existing pair and no second enter arises.
            if (created) {
                p.manual = true;
                p.began = true;
                p.touching = 1;
            }
            // Renewed every step while the overlap lasts; a manual pair without the current number
            // is ended by deliver(). Pairs held by Box2D contacts do not use this mark.
            if (p.manual) p.seen = w->steps_;
            return true;
        }
    } q;
    q.w = this;
    // The kinematic bodies were picked out while pulling.
    for (Rigidbody2D* rb : kinematic_) {
        b2Body* body = detail::PhysicsAccess::box2dBody(*rb);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            q.mine = f;
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&q, f->GetAABB(i));
        }
    }
}

// The pairs lie scattered in memory and each delivery reads the pair, both colliders, both bodies, the
// contact and the listeners: while one pair is delivered, the memory of the pairs a few places on is
// fetched ahead, each stage from what the stage before brought in. (Written out in the loop: a function
// that only prefetches looks free of effects to the optimizer, which drops its calls.)
void PhysicsWorld::deliver() {
    // Calls may disable or destroy colliders, which drops their pairs. While this is set,
    // dropPairs() leaves order_ as it is.
    delivering_ = true;
    // Fixed at the start: pairs created by the calls themselves wait for the next step.
    const size_t n = order_.size();
    constexpr size_t kPairAhead = 16, kSidesAhead = 10, kDeepAhead = 5;
    for (size_t i = 0; i < std::min(n, kPairAhead); ++i) __builtin_prefetch(&pairs_[order_[i]]);
    for (size_t i = 0; i < n; ++i) {
        if (i + kPairAhead < n) __builtin_prefetch(&pairs_[order_[i + kPairAhead]]);
        if (i + kSidesAhead < n) {
            const Pair& q = pairs_[order_[i + kSidesAhead]];
            if (!q.dead && q.a && q.b) {
                for (Collider2D* c : {q.a, q.b}) {
                    __builtin_prefetch(Access::rigidbodySlot(*c));
                    __builtin_prefetch(Access::bodySlot(*c));
                    __builtin_prefetch(&detail::PhysicsAccess::receivers(*c));
                }
            }
        }
        if (i + kDeepAhead < n) {
            const Pair& q = pairs_[order_[i + kDeepAhead]];
            if (!q.dead && q.a && q.b) {
                for (Collider2D* c : {q.a, q.b}) {
                    if (const b2Body* b = detail::PhysicsAccess::box2dBody(*c)) {
                        __builtin_prefetch(b);
                        __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
                    }
                    if (detail::PhysicsAccess::receivers(*c).count > 0) {
                        const Behaviour* listener =
                            detail::PhysicsAccess::receivers(*c).firstEntries[0].behaviour;
                        __builtin_prefetch(listener);
                        __builtin_prefetch(reinterpret_cast<const char*>(listener) + 64);
                    }
                }
                if (const b2Contact* c = q.contacts.first()) {
                    const b2Manifold* m = c->GetManifold();
                    __builtin_prefetch(m);
                    __builtin_prefetch(reinterpret_cast<const char*>(m) + sizeof(b2Manifold) - 1);
                }
            }
        }
        uint32_t idx = order_[i];
        Pair& p = pairs_[idx];
        if (p.dead) continue;
        // The trigger search did not meet this overlap in the current step, so it is over.
        if (p.manual && p.seen != steps_ && p.touching > 0) {
            p.touching = 0;
            p.ended = true;
        }
        // The contact was taken down with EndMode::Keep and none has replaced it, so the wait
        // becomes an exit.
        if (p.suspended && p.touching == 0) {
            p.suspended = false;
            p.ended = true;
        }
        int kind;
        bool exitAfter = false;
        if (p.began) {
            kind = kEnter;
            // A pair that began and ended within one step gets both calls, enter on both sides and
            // then exit on both, so listeners see them balanced.
            exitAfter = p.ended;
        } else if (p.ended) {
            kind = kExit;
        } else if (p.touching > 0) {
            // Resting contacts of sleeping bodies are quiet, as their bodies are.
            if (!bodyAwake(*p.a) && !bodyAwake(*p.b)) continue;
            kind = kStay;
        } else {
            continue;
        }
        p.began = false;
        deliverSide(p, idx, *p.a, *p.b, kind);
        // The first side's calls may have killed the pair, so it is checked again before each
        // further side.
        if (!p.dead) deliverSide(p, idx, *p.b, *p.a, kind);
        if (exitAfter && !p.dead) {
            deliverSide(p, idx, *p.a, *p.b, kExit);
            if (!p.dead) deliverSide(p, idx, *p.b, *p.a, kExit);
        }
        // Freed here, but the slot is recycled by compactPairs() after the loop.
        if (!p.dead && p.ended && p.touching == 0) freePair(idx);
        else if (!p.dead) p.ended = false;
    }
    delivering_ = false;
    compactPairs();
}

// Tells the behaviours on the collider's own object first, then those on the object of its
// rigidbody if that is a different one.
void PhysicsWorld::deliverSide(Pair& p, uint32_t index, Collider2D& self, Collider2D& other, int kind) {
    ContactReceivers& ownReceivers = detail::PhysicsAccess::receivers(self);
    ownReceivers.refresh(self);
    Rigidbody2D* rb = Access::rigidbody(self);
    const bool bodyToo = ownReceivers.bodyOnOtherObject(rb, self);
    // Most sides have no one listening (walls, the ground): nothing to build for them.
    if (ownReceivers.size() == 0 && (!bodyToo || (detail::PhysicsAccess::receivers(*rb).refresh(*rb),
                                                  detail::PhysicsAccess::receivers(*rb).size() == 0)))
        return;

    bool isA = &self == p.a;
    Vec2 rel;
    // The stored velocity is b's minus a's. With a at rest and b moving at (0, -5), a hears (0,
    // -5) and b hears (0, 5). Enter uses the stored value because the solver has changed the
    // speeds since; stay and exit use the current ones.
    if (kind == kEnter) rel = isA ? p.relativeVelocity : -p.relativeVelocity;
    else rel = bodyVelocity(other) - bodyVelocity(self);
    const bool trigger = p.trigger;
    Collision2D col(other, self, *this, index, isA, rel);

    auto call = [&](Behaviour* b) {
        if (trigger) {
            if (kind == kEnter) b->onTriggerEnter(other);
            else if (kind == kStay) b->onTriggerStay(other);
            else b->onTriggerExit(other);
        } else {
            if (kind == kEnter) b->onCollisionEnter(col);
            else if (kind == kStay) b->onCollisionStay(col);
            else b->onCollisionExit(col);
        }
    };
    // Returns false once the pair died in a call (a side was disabled or destroyed).
    auto deliverTo = [&](const Component& owner, ContactReceivers& rc) {
        rc.refresh(owner);
        size_t k = 0;
        while (k < rc.size()) {
            // Copied, because the call may change the object's components and the list with them,
            // and the id is needed afterwards to find the place again.
            const ContactReceivers::Entry e = rc[k];
            // An earlier call may have disabled this behaviour while it was still in the list.
            if (e.behaviour->isLive()) call(e.behaviour);
            if (pairs_[index].dead) return false;
            if (!rc.refresh(owner)) {
                // The object's components changed during the call: go on after the last one called.
                k = rc.after(e.id);
                continue;
            }
            ++k;
        }
        return true;
    };
    if (!deliverTo(self, ownReceivers)) return;
    // The calls may have detached the collider or given it another body, so the old body's
    // behaviours are told only if it is still the owner.
    if (bodyToo && Access::rigidbody(self) == rb) deliverTo(*rb, detail::PhysicsAccess::receivers(*rb));
}

}  // namespace engine
