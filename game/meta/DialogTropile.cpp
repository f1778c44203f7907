/*
 * Shows how many treasures are stored as found, counting them afresh at each enabling, so finds
 * made while the screen was hidden appear. Hiding is delayed by a coroutine to let the clip play
 * before the object is deactivated.
 */
#include "game/meta/DialogTropile.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/core/PopupClips.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"

namespace game {

namespace {
constexpr float kHideSeconds = 0.3f;
}

// Keys are numbered from 1, and one never stored counts as not found, so a new player gets 0.
int DialogTropile::foundCount() {
    int found = 0;
    for (int n = 1; n <= total; ++n)
        if (Progress::loadBool(StoreKeys::treasure(n), false)) ++found;
    return found;
}

void DialogTropile::onEnable() {
    const std::string count = std::to_string(foundCount()) + "/" + std::to_string(total);
    setText(tvwTotal, count);
    engine::Log::info("trophies: " + count + " treasures found");
}

void DialogTropile::start() { Progress::saveBool(StoreKeys::TREASURE_NOFI, false); }

void DialogTropile::Show() {
    gameObject().setActive(true);
    playPopupClip(gameObject(), "DialogShow");
}

void DialogTropile::Hide() {
    playPopupClip(gameObject(), "DialogHide");
    // A coroutine needs an active object to run on; one already hidden has nothing left to
    // deactivate.
    if (gameObject().activeInHierarchy()) startCoroutine(hideLater());
}

engine::Routine DialogTropile::hideLater() {
    co_await engine::waitSeconds(kHideSeconds);
    gameObject().setActive(false);
}

}  // namespace game
