/*
 * Passes the start of each frame to EventSystem::process and keeps no state.
 */
#include "engine/ui/UiSubsystem.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

void UiSubsystem::beginFrame() { EventSystem::process(); }

}  // namespace engine::ui
