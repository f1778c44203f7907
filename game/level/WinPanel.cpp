#include "game/level/WinPanel.h"
#include "game/core/Events.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Config.h"
#include "engine/platform/GameServices.h"
#include "engine/tween/Tween.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kEntryScale = 2;
constexpr float kEntrySeconds = 0.6f;
constexpr float kExitSeconds = 0.3f;
constexpr float kToastSeconds = 2;

std::string leaderboardId() { return engine::Config::getString("gameServices.leaderboardId"); }
}  // namespace

void WinPanel::onEnable() {
    const int pass = runState().sheepPass;
    setText(txtSheep, std::to_string(pass));
    // A run that ended without a named cause (left through the menu, say) shows no cause line.
    setText(txtCause, runState().endCause.empty() ? std::string() : tr(runState().endCause));
    const int best = Progress::loadInt(StoreKeys::BEST, 0);
    setText(txtBest, tr("results.best", std::to_string(best)));
    if (best < pass) {
        // Stored before the report: a failed or slow report never loses the best score.
        Progress::saveInt(StoreKeys::BEST, pass);
        setText(txtBest, tr("results.new_best", std::to_string(pass)));
        engine::AudioManager::play("Win");
    }
    reportScore(pass);
}

void WinPanel::reportScore(int pass) {
    engine::GameServices& services = engine::GameServices::current();
    const std::string board = leaderboardId();
    if (services.isSignedIn()) {
        services.reportScore(pass, board, [](bool) {});
        return;
    }
    // Whatever the sign-in's outcome the report is tried; it fails when the player is still signed out.
    services.signIn([pass, board](bool) {
        engine::GameServices::current().reportScore(pass, board, [](bool ok) {
            if (!ok) Toast::show(tr("toast.report_score_failed"), kToastSeconds);
        });
    });
}

void WinPanel::Show() {
    ++showCount_;
    gameObject().setActive(true);
    transform().setLocalScale({kEntryScale, kEntryScale, kEntryScale});
    engine::tween::scale(transform(), 1.0f, kEntrySeconds).ease(engine::Ease::Linear);
}

void WinPanel::Hide() {
    engine::Ref<engine::GameObject> self(gameObject());
    engine::tween::scale(transform(), 0.0f, kExitSeconds).onComplete([self] {
        if (self) self->setActive(false);
    });
}

void WinPanel::RetryClick() { EventManager::TriggerEvent(Events::StartGame, &gameObject()); }

void WinPanel::onFramCLick() { EventManager::TriggerEvent(Events::ShowFarmDialog, &gameObject()); }

void WinPanel::RankClick() {
    engine::GameServices& services = engine::GameServices::current();
    if (services.isSignedIn()) {
        services.showLeaderboard();  // every board, as the level's own leaderboard button
        return;
    }
    Toast::show(tr("toast.leaderboard_signed_out"), kToastSeconds);
}

}  // namespace game
