/*
 * Breaks an object into separate objects, one for each convex polygon cut from its outline.
 * explode() takes the polygon and sprite from currentOutline(), lets Slicer2D cut it, and gives
 * each part copies of the source's other components plus a new body, collider and, when textured,
 * renderer. The source is switched off and scheduled for removal once the pieces have read its
 * settings, and the pieces are activated last. Copied Sliceable2D components carry a raised
 * sliceCount, so pieces can explode again until an enabled slicingLimit stops them.
 */
#include "engine/kits/slicing/Sliceable2D.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeindex>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Log.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::kits {

void Sliceable2D::describe(TypeInfo<Sliceable2D>& t) {
    // sprite_ and spriteRead_ are not registered here; explode() hands them to the copies
    // directly.
    t.field("textureType", &Sliceable2D::textureType)
        .field("slicingLimit", &Sliceable2D::slicingLimit)
        .field("maxSlices", &Sliceable2D::maxSlices)
        .field("recalculateMass", &Sliceable2D::recalculateMass)
        .field("pieceSpread", &Sliceable2D::pieceSpread)
        .field("sliceCount", &Sliceable2D::sliceCount);
    t.method("explode", &Sliceable2D::explode)
        .method("explodeInto", &Sliceable2D::explodeInto)
        .method("rereadSprite", &Sliceable2D::rereadSprite);
}

// A piece arrives here with its sprite already set by explode(). It has no SpriteRenderer, so
// reading again would replace that sprite with null.
void Sliceable2D::awake() {
    if (!spriteRead_) rereadSprite();
}

// The flag is set even when there is no SpriteRenderer, so a null sprite_ then counts as a known
// answer and currentOutline() does not query the renderer again.
void Sliceable2D::rereadSprite() {
    spriteRead_ = true;
    auto* sr = getComponent<SpriteRenderer>();
    sprite_ = sr ? sr->sprite.get() : nullptr;
}

// The count stays in the shared Slicer2D::explosionPieces afterwards, so a later plain explode()
// on another object uses it too. Values below 1 become 1.
void Sliceable2D::explodeInto(int pieces) {
    Slicer2D::explosionPieces = std::max(1, pieces);
    explode();
}

// pieceSpread, sliceCount and the sprite are left alone, so the receiver keeps its own explosion
// count.
void Sliceable2D::copySettingsFrom(const Sliceable2D& other) {
    textureType = other.textureType;
    slicingLimit = other.slicingLimit;
    maxSlices = other.maxSlices;
    recalculateMass = other.recalculateMass;
}

bool Sliceable2D::currentOutline(std::vector<Vec2>& outline, Sprite*& sprite) const {
    // A piece cuts its own polygon; an original object its sprite's outline, or its polygon collider's.
    if (auto* pr = getComponent<PieceRenderer>(); pr && pr->points.size() >= 3) {
        outline = pr->points;
        sprite = pr->sprite.get();
        return true;
    }
    sprite = spriteRead_ ? sprite_.get() : nullptr;
    // Before awake() the sprite is looked up without storing it, since this method is const.
    if (!spriteRead_)
        if (auto* sr = getComponent<SpriteRenderer>()) sprite = sr->sprite.get();
    if (sprite && sprite->outline().size() >= 3) {
        outline = sprite->outline();
        return true;
    }
    // From here on the outline comes from a collider, but a sprite found above is still returned
    // with it.
    if (auto* pc = getComponent<PolygonCollider2D>(); pc && pc->points().size() >= 3) {
        outline = pc->points();
        return true;
    }
    if (auto* box = getComponent<BoxCollider2D>()) {
        Vec2 h = box->size() * 0.5f, o = box->offset();
        if (h.x <= 0 || h.y <= 0) return false;
        // Corners run counter-clockwise from the lower left: size (2, 1) with offset (1, 0) gives
        // (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
        outline = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
        return true;
    }
    return false;
}

bool Sliceable2D::canExplode() const {
    if (!enabled() || isDestroyRequested() || gameObject().isDestroyRequested()) return false;
    // With maxSlices 4, objects with counts 0 to 3 may explode and one with count 4 may not.
    if (slicingLimit && sliceCount >= maxSlices) return false;
    std::vector<Vec2> outline;
    Sprite* sprite = nullptr;
    return currentOutline(outline, sprite);
}

namespace {

// Parts of the exploded object that a piece gets in its own form, or not at all.
bool rebuiltForPiece(const Component& c) {
    // The casts also match derived types, so one base class covers all its variants.
    return dynamic_cast<const Transform*>(&c) || dynamic_cast<const Collider2D*>(&c) ||
           dynamic_cast<const SpriteRenderer*>(&c) || dynamic_cast<const PieceRenderer*>(&c) ||
           dynamic_cast<const Animation*>(&c) || dynamic_cast<const Animator*>(&c) ||
           dynamic_cast<const SkeletonPlayer*>(&c) || dynamic_cast<const Rigidbody2D*>(&c) ||
           // A joint ties the whole object to something; a piece hanging on by it would be no debris.
           dynamic_cast<const Joint2D*>(&c);
}

}  // namespace

std::vector<GameObject*> Sliceable2D::explode() {
    std::vector<GameObject*> pieces;
    GameObject& source = gameObject();
    if (!gameObject().scene() || !canExplode()) return pieces;
    std::vector<Vec2> outline;
    Sprite* sprite = nullptr;
    // canExplode() has just succeeded with the same lookup, so the result needs no second check.
    currentOutline(outline, sprite);
    auto polygons = Slicer2D::cutIntoPieces(outline, Slicer2D::explosionPieces);
    if (polygons.empty()) {
        Log::warning("slicing: \"" + source.name() + "\" has a degenerate outline; not exploded");
        return pieces;
    }

    Transform& st = source.transform();
    Collider2D* srcCollider = source.getComponent<Collider2D>();
    Rigidbody2D* srcBody = source.getComponent<Rigidbody2D>();
    auto* srcSprite = source.getComponent<SpriteRenderer>();
    auto* srcPiece = source.getComponent<PieceRenderer>();
    // Both this area and the pieces' areas are in local units, so the object's scale cancels out
    // of the mass shares.
    float totalArea = std::fabs(Slicer2D::signedArea(outline));
    Vec2 bodyCenter = srcBody && srcBody->isSimulated() ? srcBody->worldCenterOfMass() : st.position().xy();
    Vec2 velocity = srcBody ? srcBody->velocity() : Vec2{};
    float spin = srcBody ? srcBody->angularVelocity() : 0;

    int number = 0;
    for (auto& poly : polygons) {
        GameObject& piece = GameObject::create(source.name() + "_" + std::to_string(++number), st.parent());
        // Inactive while it is put together: copied behaviours wake up with their fields already set.
        piece.setActive(false);
        piece.setTag("PieceSlice");
        piece.setLayer(source.layer());
        Transform& pt = piece.transform();
        // The piece has the same parent as the source, so equal local values put both in the same
        // place and the polygon's local points need no conversion.
        pt.setLocalPosition(st.localPosition());
        pt.setLocalEulerAngles(st.localEulerAngles());
        pt.setLocalScale(st.localScale());

        // Copying takes two passes: first every copy is created and entered in the remap, then the
        // fields are filled in. A reference from one component to a later one can thus be
        // redirected to its copy.
        Remap remap;
        remap.add(&source, &piece);
        remap.add(&st, &pt);
        std::vector<std::pair<Component*, const Component*>> copies;
        for (auto& c : source.components()) {
            if (rebuiltForPiece(*c) || c->isDestroyRequested()) continue;
            const TypeDesc* d = TypeRegistry::find(std::type_index(typeid(*c)));
            if (!d || !d->add) {
                Log::warning("slicing: component of \"" + source.name() +
                             "\" has no registered type; not copied");
                continue;
            }
            Component* copy = d->add(piece);
            if (!copy) continue;
            remap.add(c.get(), copy);
            copies.push_back({copy, c.get()});
        }
        // The new body is entered in the remap before the fields are copied, so references to the
        // source's body can lead to the piece's own.
        auto* body = &piece.addComponent<Rigidbody2D>();
        if (srcBody) remap.add(srcBody, body);
        for (auto& [copy, original] : copies) {
            copyComponentFields(*copy, *original, remap);
            auto* b = dynamic_cast<Behaviour*>(copy);
            auto* ob = dynamic_cast<const Behaviour*>(original);
            if (b && ob) b->setEnabled(ob->enabled());
            // This must follow the field copy, which could otherwise put the parent's count back.
            // A parent with count 1 yields pieces with count 2.
            if (auto* s = dynamic_cast<Sliceable2D*>(copy)) {
                s->sliceCount = sliceCount + 1;
                s->sprite_ = sprite;
                s->spriteRead_ = true;
            }
        }

        auto& collider = piece.addComponent<PolygonCollider2D>();
        collider.setPoints(poly);
        // Surface settings come from the single collider found above, even when the source has
        // several.
        if (srcCollider) {
            collider.setFriction(srcCollider->friction());
            collider.setBounciness(srcCollider->bounciness());
            collider.setTrigger(srcCollider->isTrigger());
        }

        if (textureType == SliceTextureType::Sprite && sprite) {
            auto& pr = piece.addComponent<PieceRenderer>();
            pr.setPiece(sprite, poly);
            // An original object supplies its drawing order and colour through its SpriteRenderer,
            // an earlier piece through its PieceRenderer.
            if (srcSprite) {
                pr.sortingLayer = srcSprite->sortingLayer;
                pr.sortingOrder = srcSprite->sortingOrder;
                pr.setColor(srcSprite->color());
            } else if (srcPiece) {
                pr.sortingLayer = srcPiece->sortingLayer;
                pr.sortingOrder = srcPiece->sortingOrder;
                pr.setColor(srcPiece->color());
            }
        }

        // The body's settings, its share of the mass and the motion of the piece's own part of it.
        float share = totalArea > 0 ? std::fabs(Slicer2D::signedArea(poly)) / totalArea : 1.0f;
        // World position of the piece's centroid; the transform's own position is the same for all
        // pieces and could not tell them apart.
        Vec2 at = pt.transformPoint(Vec3(Slicer2D::centroid(poly), 0)).xy();
        Vec2 spread = pieceSpread != 0 ? (at - st.position().xy()).normalized() * pieceSpread : Vec2{};
        if (srcBody) {
            body->setBodyType(srcBody->bodyType());
            // A piece with a quarter of the area of a body of mass 2 gets 0.5. The lower bound
            // keeps slivers from ending up with almost no mass.
            body->setMass(recalculateMass ? std::max(1e-4f, srcBody->mass() * share) : srcBody->mass());
            body->setGravityScale(srcBody->gravityScale());
            body->setDrag(srcBody->drag());
            body->setAngularDrag(srcBody->angularDrag());
            body->setBullet(srcBody->isBullet());
            body->setFreezeRotation(srcBody->freezeRotation());
            // A point on a spinning body moves at right angles to its offset from the centre. At
            // 90 degrees per second w is about 1.57, so a piece at r = (1, 0) gains about (0,
            // 1.57).
            Vec2 r = at - bodyCenter;
            float w = spin * kDeg2Rad;
            body->setVelocity(velocity + Vec2{-w * r.y, w * r.x} + spread);
            body->setAngularVelocity(spin);
        } else if (recalculateMass) {
            // With no source body the total mass counts as 1, so the share itself is the mass.
            body->setMass(std::max(1e-4f, share));
        }
        if (!srcBody) body->setVelocity(spread);
        pieces.push_back(&piece);
    }

    // The object leaves at the end of the frame; until then it neither collides nor shows.
    for (auto* c : source.getComponents<Collider2D>()) c->setEnabled(false);
    if (srcSprite) srcSprite->setEnabled(false);
    if (srcPiece) srcPiece->setEnabled(false);
    bool active = source.activeSelf();
    destroy(&source);
    // Activation waits until the source's colliders are off, so the pieces do not start out
    // colliding with it. Pieces of an inactive source stay inactive.
    for (auto* p : pieces) p->setActive(active);
    return pieces;
}

}  // namespace engine::kits
