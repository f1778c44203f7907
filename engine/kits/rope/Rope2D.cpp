/*
 * Builds a rope as a chain of bodies laid along the straight line between two ends. build() clears
 * the old segments, resolves both ends, divides the distance into equal steps, and has makeSegment
 * create each piece before joining it to the one before. The first and last pieces can also be
 * joined to a body or to a fixed world point. All segments share one negative collision group,
 * which in Box2D keeps them from colliding with each other.
 */
#include "engine/kits/rope/Rope2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/kits/rope/Node2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::kits {
namespace {

// Box2D keeps group indices in 16 bits; ropes take -1, -2, ... and wrap long before that.
// Counted per engine, so a scene run twice numbers its ropes the same way.
struct RopeGroups {
    int last = 0;
};
int nextRopeGroup() {
    int& last = Engine::currentModuleState<RopeGroups>().last;
    // Never yields 0, which build() reads as "no group yet". After -30000 the count starts again
    // at -1.
    last = last <= -30000 ? -1 : last - 1;
    return last;
}

constexpr int kMaxSegments = 400;

}  // namespace

void Rope2D::describe(TypeInfo<Rope2D>& t) {
    t.field("startTransform", &Rope2D::startTransform)
        .field("endTransform", &Rope2D::endTransform)
        .field("startPoint", &Rope2D::startPoint)
        .field("endPoint", &Rope2D::endPoint)
        .field("attachStart", &Rope2D::attachStart)
        .field("attachEnd", &Rope2D::attachEnd)
        .field("segmentPrefab", &Rope2D::segmentPrefab)
        .field("segmentLength", &Rope2D::segmentLength)
        .field("thickness", &Rope2D::thickness)
        .field("segmentMass", &Rope2D::segmentMass)
        .field("useHinge", &Rope2D::useHinge)
        .field("useDistance", &Rope2D::useDistance)
        .field("buildOnAwake", &Rope2D::buildOnAwake);
    t.method("build", &Rope2D::build);
}

void Rope2D::awake() {
    if (buildOnAwake) build();
}

// A live transform wins and `point` is then ignored; otherwise `point` is read in the rope's local
// space.
Vec2 Rope2D::worldEnd(const Ref<Transform>& t, Vec2 point) const {
    if (Transform* tr = t.get()) return tr->position().xy();
    return transform().transformPoint(Vec3(point, 0)).xy();
}

// The body may sit on an ancestor of the end's transform. With null, build() ties that end to the
// world.
Rigidbody2D* Rope2D::bodyOf(const Ref<Transform>& t) const {
    Transform* tr = t.get();
    return tr ? tr->gameObject().getComponentInParent<Rigidbody2D>() : nullptr;
}

std::vector<GameObject*> Rope2D::segments() const {
    std::vector<GameObject*> out;
    for (auto& s : segments_)
        if (s && !s->isDestroyRequested()) out.push_back(s.get());
    return out;
}

GameObject& Rope2D::makeSegment(int index, Vec2 center, float angleDeg) {
    std::string name = "Segment " + std::to_string(index);
    Vec3 pos(center, transform().position().z);
    GameObject* go;
    if (GameObject* prefab = segmentPrefab.get()) {
        go = &instantiate(*prefab, pos, {0, 0, angleDeg}, &transform());
        go->setName(name);
    } else {
        go = &GameObject::create(name, &transform());
        go->transform().setPosition(pos);
        go->transform().setEulerAngles({0, 0, angleDeg});
    }
    Vec3 scale = go->transform().lossyScale();
    // The collider size is local, so world lengths are divided by the scale: segmentLength 0.5 at
    // scale 2 gives 0.25. A scale near zero counts as 1 to avoid dividing by it.
    float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1.0f;
    float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
    // Only what the prefab lacks is added, so segmentMass has no effect on a prefab that brings
    // its own body.
    if (!go->getComponent<Rigidbody2D>())
        go->addComponent<Rigidbody2D>().setMass(std::max(1e-3f, segmentMass));
    if (go->getComponentsInChildren<Collider2D>(true).empty())
        go->addComponent<BoxCollider2D>().setSize({segmentLength / sx, thickness / sy});
    // Comes after the default box is added, so that one gets the group too.
    for (auto* c : go->getComponentsInChildren<Collider2D>(true)) c->setCollisionGroup(group_);
    if (!go->getComponent<Node2D>()) {
        if (nodeFactory) nodeFactory(*go);
        else go->addComponent<Node2D>();
    }
    if (!go->getComponent<RopeSegmentBlock>()) go->addComponent<RopeSegmentBlock>();
    return *go;
}

void Rope2D::build() {
    for (auto& s : segments_)
        if (s) engine::destroy(s.get());
    segments_.clear();
    // Taken on the first build and kept for later ones.
    if (group_ == 0) group_ = nextRopeGroup();

    Vec2 a = worldEnd(startTransform, startPoint), b = worldEnd(endTransform, endPoint);
    float length = Vec2::distance(a, b);
    // Both values are divisors below. The old segments are already dropped at this point, so a
    // refused build leaves the rope empty.
    if (segmentLength <= 1e-4f || length <= 1e-4f) {
        Log::warning("rope: \"" + gameObject().name() + "\" has no length or no segment length; not built");
        return;
    }
    // The small slack stops rounding from adding a segment: length 2 at 0.5 stays 4 even if the
    // quotient comes out slightly above. Length 2.2 gives 5 segments with a step of 0.44. At the
    // cap the step grows instead: length 100 at 0.1 gives 400 steps of 0.25.
    int count = std::clamp(int(std::ceil(length / segmentLength - 1e-3f)), 1, kMaxSegments);
    float step = length / float(count);
    Vec2 dir = (b - a) / length;
    float angle = std::atan2(dir.y, dir.x) * kRad2Deg;
    Rigidbody2D* startBody = bodyOf(startTransform);
    Rigidbody2D* endBody = bodyOf(endTransform);

    // Joins `go` at its local point `anchor` to `other` (null: the world) at the same world point.
    auto join = [&](GameObject& go, Vec2 localAnchor, Vec2 worldPoint, Rigidbody2D* other, Vec2 otherAnchor,
                    bool distance) {
        if (useHinge) {
            auto& h = go.addComponent<HingeJoint2D>();
            h.setAnchor(localAnchor);
            if (other) h.setConnectedBody(other);
        }
        if (distance) {
            auto& d = go.addComponent<DistanceJoint2D>();
            // Off because the connected anchor is set by hand: in the other body's local space, or
            // in world space without a body.
            d.setAutoConfigureConnectedAnchor(false);
            d.setAnchor({0, 0});
            d.setConnectedAnchor(other ? otherAnchor : worldPoint);
            if (other) d.setConnectedBody(other);
            // Works as a limit, not a rod: the two ends may come closer together, so the rope can
            // go slack.
            d.setMaxDistanceOnly(true);
        }
    };

    GameObject* prev = nullptr;
    for (int i = 0; i < count; ++i) {
        Vec2 from = a + dir * (step * float(i));
        GameObject& seg = makeSegment(i, from + dir * (step * 0.5f), angle);
        Vec3 s = seg.transform().lossyScale();
        // Half a step in the segment's local units, as anchors are local: step 0.44 at scale 2
        // gives 0.11.
        float half = step * 0.5f / (std::fabs(s.x) > 1e-6f ? std::fabs(s.x) : 1.0f);
        if (prev) {
            // The hinge sits where the two segments meet, while the distance joint runs from
            // centre to centre.
            join(seg, {-half, 0}, from, prev->getComponent<Rigidbody2D>(), {0, 0}, useDistance);
        } else if (attachStart) {
            // The start point in the body's own space, so it moves along with the body.
            Vec2 otherAnchor =
                startBody ? startBody->transform().inverseTransformPoint(Vec3(from, 0)).xy() : from;
            join(seg, {-half, 0}, from, startBody, otherAnchor, useDistance);
        }
        // Not an else branch: a rope of one segment is joined at both ends here.
        if (i == count - 1 && attachEnd) {
            Vec2 otherAnchor = endBody ? endBody->transform().inverseTransformPoint(Vec3(b, 0)).xy() : b;
            // The distance joint of the end runs from the segment's centre to the end point.
            join(seg, {half, 0}, b, endBody, otherAnchor, useDistance);
        }
        segments_.push_back(&seg);
        prev = &seg;
    }
}

}  // namespace engine::kits
