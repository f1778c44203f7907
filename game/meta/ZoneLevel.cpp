/*
 * Turns the stored level and experience into the label and bar, reading both afresh on each
 * refresh.
 */
#include "game/meta/ZoneLevel.h"
#include "game/core/Events.h"

#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"

namespace game {

void ZoneLevel::onEnable() {
    // Filling on enable makes up for updates raised while it was not listening.
    fillValue();
    EventManager::StartListening(Events::ZoneLevelUpdate, this, &ZoneLevel::onLevelUpdate);
}

void ZoneLevel::onDisable() {
    EventManager::StopListening(Events::ZoneLevelUpdate, this, &ZoneLevel::onLevelUpdate);
}

void ZoneLevel::fillValue() {
    int level = Progress::loadInt(Const::KEY_PlayerLEVEL, 1);
    int xp = Progress::loadInt(Const::KEY_PlayerXP, 0);
    if (levelBar) {
        levelBar->minValue = 0;
        // Whole division: level 1 gives 9 / 2 = 4, level 3 gives 27 / 2 = 13.
        levelBar->maxValue = float(experienceToLeave(level));
        levelBar->setValueWithoutNotify(float(xp));
    }
    setText(levelTxt, tr("hud.level", std::to_string(level)));
}

}  // namespace game
