/*
 * Burns what the stone touches and ends the stone a few seconds after its first contact. Each
 * collision goes to hitBy(), which starts the burn-out once and then runs a row of separate tests,
 * so a rope segment is known by its component, whatever its tag. Wood and glass share one pause
 * between burns. Burn-out, rope burning and the pause run as routines on the stone.
 */
#include "game/world/FireStone.h"

#include <algorithm>

#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/time/Random.h"
#include "game/core/Progress.h"
#include "game/world/ChestManager.h"
#include "game/world/FireBurn.h"
#include "game/world/Flammable.h"
#include "game/world/Funstions.h"
#include "game/world/GlassItem.h"
#include "game/world/NodeRopeManager.h"

namespace game {

using engine::GameObject;

namespace {
const std::string kKeyFireLevel = "UFOFire";
constexpr float kBaseMass = 1, kMassPerLevel = 0.02f, kMaxMass = 3;
constexpr double kRopeBurnSeconds = 2;
constexpr double kBurnPause = 1.2;
}  // namespace

void FireStone::start() {
    level = Progress::loadInt(kKeyFireLevel, 0);
    // Level 50 gives a mass of 1 + 0.02 * 50 = 2; from level 100 on it stays at 3.
    if (auto* body = getComponent<engine::Rigidbody2D>())
        body->setMass(std::min(kBaseMass + kMassPerLevel * float(level), kMaxMass));
}

void FireStone::onCollisionEnter(const engine::Collision2D& collision) { hitBy(collision.gameObject()); }

void FireStone::hitBy(GameObject& other) {
    if (!gameObject().activeInHierarchy()) return;
    // Any contact starts the countdown, whatever the other object's tag; the flag keeps later ones
    // from starting a second.
    if (!isStartDestroy) {
        isStartDestroy = true;
        startCoroutine(burnOut());
    }
    Funstions* f = Funstions::find();
    if (other.getComponent<NodeRopeManager>()) startCoroutine(burnRope(engine::Ref<GameObject>(&other)));
    if (other.compareTag("Chest"))
        if (auto* chest = other.getComponent<ChestManager>()) chest->CollectChest();
    if (other.compareTag("bomb")) {
        if (FireBurn::isRocket(other)) return;
        auto* bomb = other.getComponent<Flammable>();
        if (!bomb || !bomb->catchFire()) FireBurn::burnAway(*this, other, true);
    }
    if (other.compareTag("sheep") && other.getComponent("Sheep") && f) f->SpawnFire(&other, true);
    if (other.compareTag("PieceSlice") || other.compareTag("Ball")) FireBurn::burnAway(*this, other, true);
    if ((other.compareTag("ground") || other.compareTag("stone") || other.compareTag("Metal")) && f)
        f->SpawnSmoke(&other);
    if (other.compareTag("Wooden") && !waiting) {
        startCoroutine(pause());
        burn(other, 1);
    }
    if (other.compareTag("Glass") && !waiting) {
        startCoroutine(pause());
        burn(other, 2);
    }
}

void FireStone::burn(GameObject& other, int damage) {
    // Shared by wood and glass: after either is touched, neither burns again until pause() clears
    // this 1.2 s later.
    waiting = true;
    auto* block = other.getComponent<GlassItem>();
    if (!block || block->IsKilled()) return;
    if (Funstions* f = Funstions::find()) f->SpawnFire(&other, true);
    FireBurn::delayedDamage(*block, damage);
}

engine::Routine FireStone::pause() {
    co_await engine::waitSeconds(kBurnPause);
    waiting = false;
}

engine::Routine FireStone::burnOut() {
    // The level lengthens the burn without a cap: level 50 adds 0.5 s.
    co_await engine::waitSeconds(double(engine::Random::range(3, 4)) + 0.01 * level);
    if (fireEffect) {
        fireEffect->stop();
        // The flame lingers in the scene after the stone is gone.
        if (&fireEffect->gameObject() != &gameObject()) fireEffect->transform().setParent(nullptr, true);
    }
    engine::destroy(&gameObject());
}

engine::Routine FireStone::burnRope(engine::Ref<GameObject> segment) {
    if (Funstions* f = Funstions::find()) f->SpawnFire(segment.get(), true);
    co_await engine::waitSeconds(kRopeBurnSeconds);
    // The segment may have gone during the wait. The routine keeps its own Ref, taken by value,
    // and asks it again before touching the object.
    if (!segment) co_return;
    if (auto* manager = segment->getComponent<NodeRopeManager>()) manager->forceCrash();
}

}  // namespace game
