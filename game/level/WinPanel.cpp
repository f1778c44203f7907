#include "game/level/WinPanel.h"

#include "engine/object/GameObject.h"
#include "game/core/EventManager.h"

namespace game {

void WinPanel::Show() {
    ++showCount_;
    gameObject().setActive(true);
}

void WinPanel::Hide() { gameObject().setActive(false); }

void WinPanel::RetryClick() { EventManager::TriggerEvent("StartGame", &gameObject()); }

void WinPanel::onFramCLick() { EventManager::TriggerEvent("ShowFarmDialog", &gameObject()); }

}  // namespace game
