/*
 * Connects the button on the same object to one of two requests, chosen by the sign-in state at
 * the moment of the tap.
 */
#include "game/services/PostScore.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Config.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/Button.h"

namespace game {

void PostScore::awake() {
    auto* button = gameObject().getComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::warning("leaderboard: \"" + gameObject().name() + "\" has no button to post a score");
        return;
    }
    engine::Ref<PostScore> self(this);
    button->addListener([self] {
        if (self) self->onClick();
    });
}

void PostScore::onClick() {
    engine::GameServices& services = engine::GameServices::current();
    if (!services.isSignedIn()) {
        // The callback only logs, so sending the score takes another tap after the sign-in
        // succeeds.
        services.signIn([](bool ok) { engine::Log::info(ok ? "Sign in success" : "Sign in fail"); });
        return;
    }
    // The callback captures nothing, so an answer may arrive after this component is gone.
    services.reportScore(score, engine::Config::getString("gameServices.leaderboardId"), [](bool ok) {
        engine::Log::info(ok ? "Update Score Success" : "Update Score Fail");
    });
}

}  // namespace game
