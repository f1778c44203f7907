/*
 * Burns what the fire touches and throws sparks. Wood and glass burn from the stay callback, paced
 * by the flag `waiting`, while the enter callback deals with its other tags once, on entry. Weapon
 * hits and the frame clock both go through startVolley(), whose routine throws spark copies under
 * a flag of its own. Branches that set something alight finish in DestroyIt(), which acts only on
 * fires marked to vanish.
 */
#include "game/world/FireControl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/world/FireBurn.h"
#include "game/world/Flammable.h"
#include "game/world/Funstions.h"
#include "game/world/GlassItem.h"

namespace game {

using engine::GameObject;

namespace {
constexpr double kVolleyPause = 1;
constexpr double kBurnPause = 1.4;
constexpr float kRemoveAfter = 0.3f;
constexpr float kSparkLift = 0.2f;
constexpr float kSparkForce = 100;
}  // namespace

void FireControl::update() {
    if (!AutoShotFire) return;
    // The clock runs on the physics step length, whatever the frame took.
    time2 += engine::Time::fixedDeltaTime();
    // `time` starts at 3 and `time2` at 1, so with the default of 11 ticks the first volley comes
    // when the clock reaches 10 and the next at 21.
    if (time2 >= float(time)) {
        ++time;
        // Zero or less turns automatic volleys off, and the test keeps a zero out of the
        // remainder.
        if (SpeedAutoShotFire > 0 && time % SpeedAutoShotFire == 0) startVolley();
    }
}

void FireControl::startVolley() {
    if (++volleys_ == 1) engine::Log::info("fire: \"" + gameObject().name() + "\" throws sparks");
    if (gameObject().activeInHierarchy()) startCoroutine(volley());
}

void FireControl::onCollisionEnter(const engine::Collision2D& collision) {
    GameObject& other = collision.gameObject();
    for (const char* tag : {"arrow", "saw", "Ball", "blade", "heavyhammer"})
        if (other.compareTag(tag)) {
            startVolley();
            return;
        }
}

engine::Routine FireControl::volley() {
    if (!fireShoting && CanShotFire && fireshot) {
        // Raised before the first spark, so a volley that starts while it is up throws nothing.
        fireShoting = true;
        int thrown = 0;
        // The limit is drawn afresh before each repeat: as it is 2 or more, a second spark follows
        // the first, and at most four are thrown.
        do {
            throwSpark();
            ++thrown;
        } while (thrown < engine::Random::range(2, 4));
    }
    co_await engine::waitSeconds(kVolleyPause);
    fireShoting = false;
}

void FireControl::throwSpark() {
    engine::Vec3 at = transform().position();
    GameObject& spark = engine::instantiate(*fireshot, engine::Vec3{at.x, at.y + kSparkLift, 0},
                                            engine::Vec3{-90, 0, 0}, nullptr);
    // The upward part is at least 5, so the length cannot be zero and the push points upwards. A
    // draw of (2.2, 5) has length 5.46 and, at strength 100, gives a force of about (40, 92).
    engine::Vec2 dir{engine::Random::value(-2.2f, 2.2f), float(engine::Random::range(5, 8))};
    float len = std::hypot(dir.x, dir.y);
    float strength = kSparkForce * float(engine::Random::range(1, 2));
    if (auto* body = spark.getComponent<engine::Rigidbody2D>())
        body->addForce({dir.x / len * strength, dir.y / len * strength});
}

engine::Routine FireControl::pause() {
    co_await engine::waitSeconds(kBurnPause);
    waiting = false;
}

void FireControl::onTriggerStay(engine::Collider2D& otherCollider) {
    if (waiting || !gameObject().activeInHierarchy()) return;
    startCoroutine(pause());
    GameObject& other = FireBurn::objectOf(otherCollider);
    if (other.compareTag("Wooden")) burn(other, 1);
    else if (other.compareTag("Glass")) burn(other, 2);
}

void FireControl::burn(GameObject& other, int damage) {
    // Raised before the block is checked, so a tagged object without a live block also holds off
    // the next burn until a pause() ends.
    waiting = true;
    auto* block = other.getComponent<GlassItem>();
    if (!block || block->IsKilled()) return;
    FireBurn::delayedDamage(*block, damage);
    if (Funstions* f = Funstions::find()) f->SpawnFire(&other, false);
    DestroyIt();
}

void FireControl::onTriggerEnter(engine::Collider2D& otherCollider) {
    if (otherCollider.isTrigger()) return;
    GameObject& other = FireBurn::objectOf(otherCollider);
    Funstions* f = Funstions::find();
    if (other.compareTag("enemy") || other.tag().find("balloon") != std::string::npos) {
        if (auto* balloon = other.getComponent<Flammable>()) {
            balloon->catchFire();
            if (f) f->SpawnFireEnemy(&other, false);
        }
        DestroyIt();
    } else if (other.compareTag("bomb")) {
        if (FireBurn::isRocket(other)) return;
        auto* bomb = other.getComponent<Flammable>();
        if (!bomb || !bomb->catchFire()) FireBurn::burnAway(*this, other, false);
        DestroyIt();
    } else if (other.compareTag("sheep")) {
        if (f) f->SpawnFire(&other, false);
        DestroyIt();
    } else if (other.compareTag("PieceSlice")) {
        FireBurn::burnAway(*this, other, false);
        DestroyIt();
    } else if (other.compareTag("ground") || other.compareTag("stone") || other.compareTag("Metal")) {
        DestroyIt();
    }
}

void FireControl::DestroyIt() {
    // More contacts can come in the 0.3 s before removal; only the first one counts.
    if (!DestroyAfterCollision || removing_) return;
    removing_ = true;
    if (fireEffect) fireEffect->stop();
    if (RB2D) RB2D->setBodyType(engine::RigidbodyType2D::Static);
    engine::destroy(&gameObject(), kRemoveAfter);
}

}  // namespace game
