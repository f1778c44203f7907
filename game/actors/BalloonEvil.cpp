/*
 * Runs a balloon from its dance to its death. Contacts, drifting out of bounds and calls from
 * other actors all end in forceDestroy, which sets killed once and for all, saves the experience
 * and starts the death effects. The experience text follows a second later from a coroutine.
 */
#include "game/actors/BalloonEvil.h"
#include "game/core/Events.h"

#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/actors/Bomb.h"
#include "game/actors/RisingEffect.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/Sevice.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kSideLimit = 13;      // world x beyond which a drifting balloon dies
constexpr float kArrowThreshold = 1;  // an arrow kills with almost any touch
constexpr double kExperienceTextDelay = 1;

// Experience needed to leave level L.
int experienceToLeave(int level) { return 9 * level / 2; }
}  // namespace

void BalloonEvil::start() {
    if (dancing) playDancing();
}

void BalloonEvil::update() {
    if (killed) return;
    float x = transform().position().x;
    if (x < -kSideLimit || x > kSideLimit) forceDestroy(nullptr);
}

void BalloonEvil::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(collision.gameObject(), collision.collider(), Sevice::ImpactForce(collision));
}

// Water never kills, and a bomb counts only if it has a Bomb component that allows it. With streng
// 2, an impact of 1.5 from a block does nothing, while the same impact from an arrow pops the
// balloon.
void BalloonEvil::hitBy(GameObject& other, const engine::Collider2D& otherCollider, float impact) {
    if (killed) return;
    if (other.compareTag("water")) return;
    if (other.compareTag("bomb")) {
        auto* bomb = other.getComponent<Bomb>();
        if (!bomb || !bomb->IsCanKillOnDrop()) return;
    }
    // The arrow's tag sits on the collider that touched, which may be a child of the arrow's body.
    float threshold = otherCollider.gameObject().compareTag("arrow") ? kArrowThreshold : float(streng);
    if (impact >= threshold) forceDestroy(&other.transform());
}

void BalloonEvil::playDancing() {
    if (!animator || killed) return;
    if (body) body->setBodyType(engine::RigidbodyType2D::Kinematic);
    animator->setEnabled(true);
    animator->play(animatorName);
}

// A disabled animator means no dance is running, so the body type is left as it is.
void BalloonEvil::stopDancing() {
    if (!animator || !animator->enabled()) return;
    if (body) body->setBodyType(engine::RigidbodyType2D::Dynamic);
    animator->stopPlayback();
    animator->setEnabled(false);
}

void BalloonEvil::forceDestroy(engine::Transform*) {
    ++destroyRequests_;
    if (killed) return;
    // Set before the effects below, so that a repeated call gives no second reward and playDancing
    // can't restart the dance.
    killed = true;
    engine::Log::info("enemy: balloon \"" + gameObject().name() + "\" pops");

    int level = Progress::loadInt(Const::KEY_PlayerLEVEL, 1);
    int experience = Progress::addSaturated(Progress::loadInt(Const::KEY_PlayerXP, 0), streng);
    // The threshold uses integer division: level 1 needs 9 * 1 / 2 = 4, so two balloons of
    // strength 2 reach level 2. One kill raises the level by one at most.
    if (experience >= experienceToLeave(level)) {
        Progress::saveInt(Const::KEY_PlayerLEVEL, level + 1);
        experience = 0;  // what is above the threshold is not carried over
    }
    Progress::saveInt(Const::KEY_PlayerXP, experience);

    // An inactive balloon still gives its experience, but sends no ZoneLevelUpdate and shows no
    // text.
    if (gameObject().activeInHierarchy()) startCoroutine(showExperience());
    engine::AudioManager::play("human die");
    popEffect();
    stopDancing();
    if (DieFace) DieFace->setActive(true);
}

// DieFace gives the position, so without it there is no pop effect even when effectPop is set.
void BalloonEvil::popEffect() {
    if (!effectPop || !DieFace) return;
    playRisingEffect(*effectPop, DieFace->transform().position());
}

void BalloonEvil::dieEffectMoveEnd(GameObject* effect) {
    if (effect) engine::destroy(effect);
}

engine::Routine BalloonEvil::showExperience() {
    co_await engine::waitSeconds(kExperienceTextDelay);
    // Sent even when actionText is unset, since the saved progress has changed either way.
    EventManager::TriggerEvent(Events::ZoneLevelUpdate, &gameObject());
    if (!actionText) co_return;
    GameObject& text =
        engine::instantiate(*actionText, transform().position(), engine::Vec3{}, transform().parent());
    engine::Transform& tr = text.transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        GameObject& child = tr.child(i)->gameObject();
        if (child.name() != "Text") continue;
        if (auto* widget = child.getComponent<engine::ui::Text>()) widget->setText(std::to_string(streng));
    }
}

}  // namespace game
