/*
 * Drives a pounding cycle through tween callbacks: startHammer moves down and on completion calls
 * StartHammerComplete, which moves up and on completion calls startHammer again while play is set.
 * curentY, taken once in start, is the height each rise returns to, so strokes do not drift.
 * Contacts are handled apart from the cycle, in crush.
 */
#include "game/world/HammerTrap.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/time/Random.h"
#include "game/core/Const.h"

namespace game {

namespace {
constexpr float kStrikeSeconds = 2;
constexpr float kRiseSeconds = 1;
constexpr float kSoundGap = 0.7f;
// The draw runs from 0 to 19 and only 0 crushes, so debris that stays in contact is dropped after
// about 20 physics steps on average.
constexpr int kCrushOdds = 20;  // one step of contact in this many drops a piece through
}  // namespace

void HammerTrap::start() {
    curentY = transform().position().y;
    if (playOnStart) startCoroutine(startLater());
}

engine::Routine HammerTrap::startLater() {
    co_await engine::waitSeconds(float(Const::TImeActiveColider));
    startHammer();
}

void HammerTrap::startHammer() {
    // Set here as well, so a start from outside resumes pounding after play was cleared.
    play = true;
    ++strokes_;
    if (strokes_ == 1) engine::Log::info("trap: hammer \"" + gameObject().name() + "\" starts pounding");
    // A stroke started mid-move takes over from the running one instead of fighting it.
    move_.kill();
    turn_.kill();
    // Without a marker the target is the present height: the stroke keeps its timing and sounds
    // but does not move.
    float downTo = moveHere ? moveHere->transform().position().y : transform().position().y;
    move_ = engine::tween::moveY(transform(), downTo, kStrikeSeconds)
                .ease(engine::Ease::OutBounce)
                .onComplete([this] {
                    // A hammer disabled during the stroke does not rise, which ends the cycle
                    // until startHammer is called again.
                    if (enabled()) StartHammerComplete();
                });
    if (gearItem)
        turn_ = engine::tween::rotate(gearItem->transform(), {0, 0, 180}, kStrikeSeconds,
                                      engine::RotateMode::FastBeyond360)
                    .ease(engine::Ease::OutBounce);
    if (gameObject().activeInHierarchy()) startCoroutine(strikeSounds());
}

void HammerTrap::StartHammerComplete() {
    move_.kill();
    turn_.kill();
    move_ = engine::tween::moveY(transform(), curentY, kRiseSeconds).onComplete([this] {
        // play is read only at the top, so clearing it mid-stroke still lets the hammer finish and
        // come to rest raised.
        if (play && enabled()) startHammer();
    });
    if (gearItem)
        turn_ = engine::tween::rotate(gearItem->transform(), {0, 0, 0}, kRiseSeconds,
                                      engine::RotateMode::FastBeyond360);
}

// The sounds fall 0.7 s and 1.4 s into the 2 s strike.
engine::Routine HammerTrap::strikeSounds() {
    co_await engine::waitSeconds(kSoundGap);
    engine::AudioManager::play("hammer1");
    co_await engine::waitSeconds(kSoundGap);
    engine::AudioManager::play("hammer2");
}

void HammerTrap::onCollisionStay(const engine::Collision2D& collision) { crush(collision.gameObject()); }

void HammerTrap::crush(engine::GameObject& other) {
    if (!other.compareTag("PieceSlice")) return;
    if (engine::Random::range(0, kCrushOdds - 1) != 0) return;
    if (effect) engine::instantiate(*effect, other.transform().position(), engine::Vec3{}, nullptr);
    // Only the collider is switched off; the piece itself remains and falls.
    if (auto* shape = other.getComponent<engine::PolygonCollider2D>()) shape->setEnabled(false);
}

}  // namespace game
