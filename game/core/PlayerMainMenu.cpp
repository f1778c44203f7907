/*
 * Each physics step checks the scene clock; once the due time is reached, the next one is set and
 * the skeleton is rebuilt with a random skin.
 */
#include "game/core/PlayerMainMenu.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace game {

void PlayerMainMenu::fixedUpdate() {
    double now = engine::Time::timeSinceLevelLoad();
    if (now < next_) return;
    // Rounding down keeps due times on whole seconds: a step at 3.02 sets 6, not 6.02, so lateness
    // never adds up.
    next_ = std::floor(now) + kEverySeconds;
    static const char* const kSkins[] = {"LAUGH", "sad2", "IDLE"};
    auto* skeleton = getComponent<engine::SkeletonAnimation>();
    if (!skeleton) return;
    skeleton->setSkin(kSkins[engine::Random::range(0, 2)]);
    skeleton->initialize();
}

}  // namespace game
