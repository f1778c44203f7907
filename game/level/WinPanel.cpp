#include "game/level/WinPanel.h"
#include "game/core/Events.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Config.h"
#include "engine/platform/GameServices.h"
#include "engine/tween/Tween.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/LevelList.h"
#include "game/core/LevelProgress.h"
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

// The boards a run goes to: the main board keeps every run; a run of an E, M or H level also goes to the
// Easy, Medium or Hard board that the ranking dialog opens (when the config names one).
std::vector<std::string> boardsOfRun() {
    std::vector<std::string> boards{leaderboardId()};
    static const std::pair<const char*, const char*> families[] = {
        {"E", "easy"}, {"M", "medium"}, {"H", "hard"}};
    for (const auto& [code, name] : families) {
        if (runState().Level_Type != code) continue;
        std::string family = engine::Config::getString(std::string("gameServices.boards.") + name);
        if (!family.empty() && family != boards[0]) boards.push_back(family);
    }
    return boards;
}
}  // namespace

void WinPanel::onEnable() {
    const int pass = runState().sheepPass;
    setText(txtSheep, std::to_string(pass));
    // A run that ended without a named cause (left through the menu, say) shows no cause line.
    setText(txtCause, runState().endCause.empty() ? std::string() : tr(runState().endCause));
    const int best = Progress::loadInt(StoreKeys::BEST, 0);
    setText(txtBest, tr("results.best", std::to_string(best)));
    // Every opening counts, as the player sees the panel: its count is also the run's recorded one.
    if (countRun(pass)) {
        setText(txtBest, tr("results.new_best", std::to_string(pass)));
        engine::AudioManager::play("Win");
    }
}

bool WinPanel::recordRun(int pass) {
    if (pass <= runState().recordedPass) return false;  // this count of this run is counted already
    return countRun(pass);
}

bool WinPanel::countRun(int pass) {
    RunState& run = runState();
    run.recordedPass = std::max(run.recordedPass, pass);
    const bool newBest = Progress::loadInt(StoreKeys::BEST, 0) < pass;
    // Stored before the report: a failed or slow report never loses the best score.
    if (newBest) Progress::saveInt(StoreKeys::BEST, pass);
    reportScore(pass);
    // The level map marks the level played with its best count.
    if (const std::string& scene = engine::SceneManager::activeScene().name(); LevelList::find(scene))
        LevelProgress::recordRun(scene, pass);
    return newBest;
}

void WinPanel::reportScore(int pass) {
    engine::GameServices& services = engine::GameServices::current();
    const std::vector<std::string> boards = boardsOfRun();
    if (services.isSignedIn()) {
        for (const std::string& board : boards) services.reportScore(pass, board, [](bool) {});
        return;
    }
    // Whatever the sign-in's outcome the report is tried; it fails when the player is still signed out.
    // One toast for a failed run, however many boards it went to.
    services.signIn([pass, boards](bool) {
        auto told = std::make_shared<bool>(false);
        for (const std::string& board : boards)
            engine::GameServices::current().reportScore(pass, board, [told](bool ok) {
                if (ok || *told) return;
                *told = true;
                Toast::show(tr("toast.report_score_failed"), kToastSeconds);
            });
    });
}

void WinPanel::Show() {
    ++showCount_;
    if (dim) dim->setActive(true);
    gameObject().setActive(true);
    transform().setLocalScale({kEntryScale, kEntryScale, kEntryScale});
    engine::tween::scale(transform(), 1.0f, kEntrySeconds).ease(engine::Ease::Linear);
}

void WinPanel::Hide() {
    engine::Ref<engine::GameObject> self(gameObject());
    engine::tween::scale(transform(), 0.0f, kExitSeconds).onComplete([self, dim = dim] {
        if (self) self->setActive(false);
        if (dim) dim->setActive(false);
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
