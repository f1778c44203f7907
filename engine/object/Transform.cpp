/*
 * Works out world poses on demand from local values and moves objects around the ownership tree.
 * Reads walk up the parent pointers, and world setters convert their argument into local values
 * before storing it. The local setters end in touch(), which raises the version of the whole
 * subtree so a cached pose can be seen as stale. Re-parenting hands the owning pointer from one
 * child list or root list to another, restores the pose if asked, then tells the components.
 */
#include "engine/object/Transform.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"

namespace engine {

// Builds scale, then rotation about z, then translation, and applies the parent's matrix on the
// left, recursing to the root. With a parent at (10, 0), turned 90 degrees and scaled by 2, a
// child at local (3, 0) lands at (10, 6).
Transform::Affine Transform::worldMatrix() const {
    float r = localEuler_.z * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine local{cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
                 cs * localScale_.y, localPosition_.x,   localPosition_.y};
    if (!parent_) return local;
    Affine p = parent_->worldMatrix();
    return {p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
            p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
            p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

// Depth is a plain sum of local z values: the affine matrix covers x and y only, so parent scale
// and rotation do not affect it.
float Transform::worldZ() const {
    float z = localPosition_.z;
    for (auto* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
    return z;
}

// Descendants are bumped too, because their world pose depends on this transform even though their
// local values stay the same.
void Transform::touch() {
    ++version_;
    for (auto& c : children_) c->transform().touch();
}

// Matches by address and hands ownership to the caller. The child's parent_ is left as it was, so
// the caller has to update it.
std::unique_ptr<GameObject> Transform::takeChild(GameObject& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == &child) {
            auto out = std::move(*it);
            children_.erase(it);
            return out;
        }
    return nullptr;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    Affine p = parent_->worldMatrix();
    return {p.a * localPosition_.x + p.c * localPosition_.y + p.tx,
            p.b * localPosition_.x + p.d * localPosition_.y + p.ty, worldZ()};
}

// Inverts the parent's 2x2 part. For the parent at (10, 0), turned 90 degrees and scaled by 2, the
// world point (10, 6) gives det 4 and local (3, 0).
void Transform::setPosition(Vec3 w) {
    if (!parent_) return setLocalPosition(w);
    Affine p = parent_->worldMatrix();
    float det = p.a * p.d - p.b * p.c;
    if (std::fabs(det) < 1e-12f) return;  // a zero-scaled parent maps everything to one point
    float x = w.x - p.tx, y = w.y - p.ty;
    setLocalPosition({(p.d * x - p.c * y) / det, (-p.b * x + p.a * y) / det, w.z - parent_->worldZ()});
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (auto* p = parent_; p; p = p->parent_) e += p->localEuler_;
    return e;
}

void Transform::setEulerAngles(Vec3 e) { setLocalEulerAngles(parent_ ? e - parent_->eulerAngles() : e); }

void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (auto* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale_);
    return s;
}

Vec2 Transform::right() const {
    float r = eulerAngles().z * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = eulerAngles().z * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

Vec3 Transform::transformPoint(Vec3 l) const {
    Affine m = worldMatrix();
    return {m.a * l.x + m.c * l.y + m.tx, m.b * l.x + m.d * l.y + m.ty, l.z + worldZ()};
}

// Undoes transformPoint with this object's own matrix. A matrix that cannot be inverted yields the
// zero vector, which a caller cannot tell from a real result.
Vec3 Transform::inverseTransformPoint(Vec3 w) const {
    Affine m = worldMatrix();
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return {};
    float x = w.x - m.tx, y = w.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, w.z - worldZ()};
}

Vec2 Transform::transformDirection(Vec2 l) const {
    float r = eulerAngles().z * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * l.x - sn * l.y, sn * l.x + cs * l.y};
}

Transform* Transform::child(int i) const {
    if (!EMBERLOFT_CHECK(i >= 0 && i < int(children_.size()),
                         "Transform::child(" + std::to_string(i) + ") of \"" + gameObject().name() +
                             "\", which has " + std::to_string(children_.size()) + " children",
                         "loop up to childCount(), or find the child by name with find()"))
        return nullptr;
    return &children_[i]->transform();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        // Each step takes the first child with the matching name and never backtracks, so a later
        // sibling of the same name is not tried when the rest of the path fails.
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    // An empty path leaves cur at the start, which counts as not found.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (parent_) {
        for (int i = 0; i < int(parent_->children_.size()); ++i)
            if (parent_->children_[i].get() == &gameObject()) return i;
        return 0;
    }
    if (auto* s = gameObject().scene()) return detail::ObjectAccess::rootIndex(*s, &gameObject());
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        int cur = siblingIndex();
        // The index is the final position, because the object is taken out before it is put back:
        // in [A, B, C], moving A to 1 gives [B, A, C]. Too large a value is clamped to the last
        // place.
        index = std::clamp(index, 0, int(v.size()) - 1);
        auto self = std::move(v[cur]);
        v.erase(v.begin() + cur);
        v.insert(v.begin() + index, std::move(self));
    } else if (auto* s = gameObject().scene()) {
        auto self = detail::ObjectAccess::removeRoot(*s, &gameObject());
        detail::ObjectAccess::addRoot(*s, std::move(self), index);
    }
}

// An object counts as a child of itself here; setParent relies on that to refuse parenting an
// object under itself.
bool Transform::isChildOf(const Transform& other) const {
    for (auto* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    GameObject& go = gameObject();
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        Log::error("transform: cannot parent \"" + go.name() + "\" under its own descendant");
        return;
    }
    // The world pose and activity are read before detaching, since they depend on the old parent
    // chain.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    bool wasActive = go.scene() && go.activeInHierarchy();

    std::unique_ptr<GameObject> self = detail::ObjectAccess::detachFromOwner(go);
    if (!self) {
        Log::error("transform: \"" + go.name() + "\" is a detached template and cannot be re-parented");
        return;
    }
    Scene* targetScene =
        parent ? parent->gameObject().scene() : (go.scene() ? go.scene() : &SceneManager::activeScene());
    parent_ = parent;
    if (parent) parent->children_.push_back(std::move(self));
    else detail::ObjectAccess::addRoot(*targetScene, std::move(self));
    if (go.scene() != targetScene) detail::ObjectAccess::setScene(go, targetScene);

    // Runs after parent_ is switched, because the world setters convert through the current
    // parent.
    if (worldPositionStays) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis scaled to
        // about zero keeps the world value instead of dividing by it.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        setLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    // Needed even when local values are kept, since the new parent alone changes the world pose.
    touch();

    bool nowActive = go.scene() && go.activeInHierarchy();
    // The subtree is gathered before any callback runs, so a callback that rearranges children
    // does not disturb the walk. Components are visited by index with the size read again each
    // time, which tolerates additions.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (auto& c : g.transform().children_) collect(*c);
    };
    collect(go);
    for (auto* g : subtree)
        for (size_t i = 0; i < g->components().size(); ++i) g->components()[i]->onTransformParentChanged();
    if (wasActive != nowActive) detail::ObjectAccess::activityChanged(go, wasActive);
}

// Taking children from the back means they join the scene roots in reverse order.
void Transform::detachChildren() {
    while (!children_.empty()) children_.back()->transform().setParent(nullptr, true);
}

}  // namespace engine
