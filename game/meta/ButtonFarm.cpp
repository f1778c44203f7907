/*
 * Lends its own farm reference to DialogFarm::showFrom, which fills it on the first tap; a null
 * result is only logged.
 */
#include "game/meta/ButtonFarm.h"

#include "engine/core/Log.h"
#include "game/meta/DialogFarm.h"

namespace game {

void ButtonFarm::onClick() {
    if (!DialogFarm::showFrom(dialogFarm, dialogFarmPrelab, &transform()))
        engine::Log::warning("menu: the farm button has no farm dialog template (dialogFarmPrelab)");
}

}  // namespace game
