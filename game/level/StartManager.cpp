/*
 * At level start, turns the run's level code and the configured shot count into a pair of shots
 * and coins, writes the pair back into the component's own fields, then passes it to the star
 * gauge and to a newly created start dialog.
 */
#include "game/level/StartManager.h"
#include "game/core/RunState.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/core/DialogConfirm.h"
#include "game/level/DialogStartLevel.h"

namespace game {

StartManager::Bonus StartManager::bonusFor(const std::string& levelType, int shots) {
    if (levelType == "M") return {3, 200};
    if (levelType == "H" || levelType == "TR") return {4, 400};
    return {shots, 100};  // "Start", "E" and any other code
}

void StartManager::start() {
    if (g1) g1->setActive(true);
    if (g2) g2->setActive(true);
    // A count of zero or less skips the gauge and the dialog, though g1 and g2 are shown by then.
    if (NumberShotToBest <= 0) return;
    Bonus b = bonusFor(runState().Level_Type, NumberShotToBest);
    NumberShotToBest = b.shots;
    BonusGoldOFBest = b.gold;
    if (star) {
        // Code "M" gives 3 shots, so the gauge starts full at 4 of 4.
        star->maxValue = float(NumberShotToBest + 1);
        star->setValue(float(NumberShotToBest + 1));
    }
    engine::Log::info("level start: " + std::to_string(NumberShotToBest) + " shots for a bonus of " +
                      std::to_string(BonusGoldOFBest) + " (code " + runState().Level_Type + ")");
    engine::GameObject* dialog = DialogConfirm::create(kDialogTemplate);
    if (!dialog) return;
    if (auto* d = dialog->getComponent<DialogStartLevel>()) {
        d->setBonus(BonusGoldOFBest);
        d->setNumberShot(NumberShotToBest);
    }
}

}  // namespace game
