#include "engine/ui/UiSubsystem.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

UiSubsystem::UiSubsystem() { EventSystem::clear(); }
UiSubsystem::~UiSubsystem() { EventSystem::clear(); }
void UiSubsystem::beginFrame() { EventSystem::process(); }

}  // namespace engine::ui
