#include "game/meta/ZoneCoin.h"
#include "game/core/Events.h"

#include <cstdio>

#include "engine/object/GraphicInterfaces.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"

namespace game {

namespace {
// A balance as a double in its general form: whole balances as plain digits ("1000").
std::string coinText(double coins) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", coins);
    return buffer;
}
}  // namespace

void ZoneCoin::onEnable() {
    fillValue();
    EventManager::StartListening(Events::ZoneCoinUpdate, this, &ZoneCoin::ZoneCoinUpdate);
}

void ZoneCoin::onDisable() {
    EventManager::StopListening(Events::ZoneCoinUpdate, this, &ZoneCoin::ZoneCoinUpdate);
}

void ZoneCoin::fillValue() {
    auto* text = dynamic_cast<engine::TextHolder*>(coinTxt.get());
    if (!text) return;
    // A second refresh replaces the reveal still running.
    engine::tween::killAll(*coinTxt);
    engine::tween::text(*text, coinText(Progress::coin()), kRevealSeconds, true, true);
}

}  // namespace game
