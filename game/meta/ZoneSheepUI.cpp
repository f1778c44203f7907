/*
 * Shows the stored sheep count through a short text reveal, and listens for reload events only
 * while enabled.
 */
#include "game/meta/ZoneSheepUI.h"
#include "game/core/Events.h"

#include "engine/object/GraphicInterfaces.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"

namespace game {

void ZoneSheepUI::onEnable() {
    EventManager::StartListening(Events::ZoneSheepUIReload, this, &ZoneSheepUI::ZoneSheepUIReload);
}

void ZoneSheepUI::onDisable() {
    EventManager::StopListening(Events::ZoneSheepUIReload, this, &ZoneSheepUI::ZoneSheepUIReload);
}

void ZoneSheepUI::loadValue() {
    auto* text = dynamic_cast<engine::TextHolder*>(SheepTotal.get());
    // An unset reference or a component that holds no text ends the refresh here.
    if (!text) return;
    // Stops an earlier reveal, so two never write to one text.
    engine::tween::killAll(*SheepTotal);
    engine::tween::text(*text, std::to_string(Progress::sheep()), kRevealSeconds, true, true);
}

}  // namespace game
