/*
 * Connects the button on the same object to the platform's leaderboard screen; without a button it
 * logs a warning and attaches nothing.
 */
#include "game/services/OpenLeaderboard.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/Button.h"

namespace game {

void OpenLeaderboard::awake() {
    auto* button = gameObject().getComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::warning("leaderboard: \"" + gameObject().name() +
                             "\" has no button to open the leaderboard");
        return;
    }
    engine::Ref<OpenLeaderboard> self(this);
    // Once this component is gone the Ref tests false and the tap is ignored.
    button->addListener([self] {
        if (self) self->onClick();
    });
}

void OpenLeaderboard::onClick() { engine::GameServices::current().showLeaderboard(); }

}  // namespace game
